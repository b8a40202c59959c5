// Quoting string values for a text repository source.
#include "RepositoryTextQuoting.h"

using namespace Qt::StringLiterals;

namespace zentri {

// The converter takes the character after a backslash as it stands, save for a few letters that
// name control characters: without the escapes a backslash or a line break would reach the phone
// as other text, and a double quote would end the string early.
QStringView RepositoryStringEscape(char16_t c)
{
    switch (c) {
    case u'\\': return u"\\\\";
    case u'"': return u"\\\"";
    case u'\r': return u"\\r";
    case u'\n': return u"\\n";
    default: return {};
    }
}

QString QuotedRepositoryString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (const QStringView escape = RepositoryStringEscape(c.unicode()); !escape.isEmpty())
            out += escape;
        else
            out += c;
    }
    out += u'"';
    return out;
}

char* WriteQuotedRepositoryString(char* out, QStringView text)
{
    *out++ = '"';
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        char32_t c = *unit++;
        if (c < 0x80) {
            switch (c) {
            case u'\\':
                *out++ = '\\';
                *out++ = '\\';
                break;
            case u'"':
                *out++ = '\\';
                *out++ = '"';
                break;
            case u'\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            case u'\n':
                *out++ = '\\';
                *out++ = 'n';
                break;
            default: *out++ = static_cast<char>(c);
            }
            continue;
        }
        if (c < 0x800) { // Cyrillic, Greek, Latin with accents
            *out++ = static_cast<char>(0xC0 | c >> 6);
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(c) && unit != end && QChar::isLowSurrogate(*unit))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *unit++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | c >> 6);
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | c >> 12);
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | c >> 18);
            *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *out++ = '"';
    return out;
}

void AppendQuotedRepositoryString(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(QuotedRepositoryStringRoom(text.size())));
    char* const end = WriteQuotedRepositoryString(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace zentri
