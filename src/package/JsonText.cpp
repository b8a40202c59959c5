// JSON text written by hand into UTF-8.
#include "JsonText.h"

#include "base/HexText.h"

#include <cstring>

namespace zentri {
namespace {

template <std::size_t N> char* Put(char* at, const char (&text)[N])
{
    // Copies N - 1 bytes, leaving out the literal's terminating zero, so Put(to, "\\n") writes two
    // bytes and returns the position after them.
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
    at = PutUtf8Text(
        at, text,
        [](char* to, char16_t c) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *to++ = static_cast<char>(c);
                return to;
            }
            switch (c) {
            case u'"': return Put(to, "\\\"");
            case u'\\': return Put(to, "\\\\");
            case u'\n': return Put(to, "\\n");
            case u'\r': return Put(to, "\\r");
            case u'\t': return Put(to, "\\t");
            default: return Escaped(to, c);
            }
        },
        Escaped);
    *at++ = '"';
    m_out.Commit(at);
}

void JsonWriter::QuotedLasting(QStringView text)
{
    // A text already written is copied from its earlier bytes; otherwise it is encoded and its
    // start is remembered for the next time.
    if (m_out.AppendWrittenBefore(text))
        return;
    const qsizetype from = m_out.Size();
    Quoted(text);
    m_out.RememberWritten(text, from);
}

void JsonWriter::Key(int indent, QByteArrayView key)
{
    char* at = m_out.Room(indent);
    // The indent is cast to an unsigned size, so it must not be negative.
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
