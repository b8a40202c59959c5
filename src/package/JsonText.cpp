// JSON text written by hand into UTF-8.
#include "JsonText.h"

#include "base/HexText.h"

#include <cstring>

namespace zentri {
namespace {

template <std::size_t N> char* Put(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// "\u" and four lower-case hexadecimal digits.
char* Escaped(char* at, char16_t c)
{
    *at++ = '\\';
    *at++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *at++ = kLowerHexDigits[(c >> shift) & 0xF];
    return at;
}

} // namespace

void JsonWriter::Quoted(QStringView text)
{
    // The longest a UTF-16 unit becomes is a six-byte escape.
    char* at = m_out.Room(6 * text.size() + 2);
    *at++ = '"';
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        switch (c) {
        case u'"': at = Put(at, "\\\""); break;
        case u'\\': at = Put(at, "\\\\"); break;
        case u'\n': at = Put(at, "\\n"); break;
        case u'\r': at = Put(at, "\\r"); break;
        case u'\t': at = Put(at, "\\t"); break;
        default: at = c < 0x20 ? Escaped(at, c) : PutUtf8(at, units, i, n, Escaped);
        }
    }
    *at++ = '"';
    m_out.Commit(at);
}

void JsonWriter::QuotedLasting(QStringView text)
{
    if (m_out.AppendWrittenBefore(text))
        return;
    const qsizetype from = m_out.Size();
    Quoted(text);
    m_out.RememberWritten(text, from);
}

void JsonWriter::Key(int indent, QByteArrayView key)
{
    char* at = m_out.Room(indent);
    std::memset(at, ' ', static_cast<std::size_t>(indent));
    m_out.Commit(at + indent);
    Literal("\"");
    Literal(key);
    Literal("\": ");
}

void JsonWriter::Field(int indent, QByteArrayView key, QStringView value)
{
    Key(indent, key);
    Quoted(value);
    Literal(",\n");
}

} // namespace zentri
