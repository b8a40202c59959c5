// The quoted string values of a text repository source.
#pragma once

#include <QString>
#include <QStringView>

namespace zentri {

// The text as a string value of a text repository source: in double quotes, with a backslash
// before "\" and "\"", and TAB, CR and LF written as "\t", "\r" and "\n". The phone's converter
// reads it back as the same text, and the value stays on its own line as visible text.
QString QuotedRepositoryString(QStringView text);

} // namespace zentri
