// Reading the JSON form of a plugin in one pass, when the text stands in the form's plain shape.
#pragma once

#include "PluginJson.h"

#include <QByteArrayView>
#include <optional>

namespace zentri {

// The plugin of a JSON text that is the form and nothing else: one object with the header's four
// texts and "tweaks", an array of objects with the entry's eight texts and "choices", an array of
// objects with "label" and "value"; every key once, in any order; every value a string where the
// form wants one; JSON whitespace between the tokens, nothing behind the object. Its strings hold
// no control character, only the escapes \" \\ \/ \b \f \n \r \t, and well-formed UTF-8 without
// noncharacters. Nothing for any other text: PluginFromJson then reads it with Qt's parser and
// judges it with its messages. A plugin given here is the one Qt's parser gives for the text.
std::optional<PluginJson> ReadPlainPluginJson(QByteArrayView json);

} // namespace zentri
