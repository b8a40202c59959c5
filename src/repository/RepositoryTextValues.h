// Setting values as a text repository source writes them.
#pragma once

#include "AnyRepositoryFileView.h"

#include <QtGlobal>

namespace zentri {

// The room WriteTypeAndValue needs for the setting.
constexpr qsizetype TypeAndValueRoom(const SettingView& setting)
{
    return 64 + 3 * setting.bytes.size();
}

// Writes the type and value of a setting at `out` as UTF-8, in a form the converter stores as the
// same bytes: "int", "real", "string" for UTF-16 text the text carries, "string8" for UTF-8 text
// that reads back whole, "binary" for the rest; returns the end.
char* WriteTypeAndValue(char* out, const SettingView& setting);

} // namespace zentri
