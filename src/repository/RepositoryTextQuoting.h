// The quoted string values of a text repository source.
#pragma once

#include <QString>
#include <QStringView>
#include <string>

namespace zentri {

// The text as a string value of a text repository source: in double quotes, with a backslash
// before "\" and "\"", and CR and LF written as "\r" and "\n", so the value stays on its own line.
// Everything else, a TAB included, stands as it is: the phone's converter reads a quoted value up
// to its closing quote, so it reads the same text back, and no value grows longer than it must.
QString QuotedRepositoryString(QStringView text);
// The same value appended to `out` as UTF-8, a lone surrogate as U+FFFD (the dump writes only
// plain text, whose surrogates are paired, as a quoted value).
void AppendQuotedRepositoryString(std::string& out, QStringView text);
// The same value written at `out`, which has room for QuotedRepositoryStringRoom of the text's
// length (three bytes for each code unit and the quotes); returns its end.
constexpr qsizetype QuotedRepositoryStringRoom(qsizetype length)
{
    return 3 * length + 2;
}
char* WriteQuotedRepositoryString(char* out, QStringView text);

// What stands for the character inside such a quoted value: its escape, or an empty view when it
// stands as it is.
QStringView RepositoryStringEscape(char16_t c);

} // namespace zentri
