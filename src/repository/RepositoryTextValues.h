// Setting values as a text repository source writes them.
#pragma once

#include "AnyRepositoryFile.h"

#include <string>

namespace zentri {

// Appends the type and value of a setting as UTF-8, in a form the converter stores as the same
// bytes: "int", "real", "string" for UTF-16 text the text carries, "string8" for UTF-8 text that
// reads back whole, "binary" for the rest.
void AppendTypeAndValue(std::string& out, const Setting::Value& value);

} // namespace zentri
