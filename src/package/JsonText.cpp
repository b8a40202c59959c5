// JSON text written by hand into UTF-8.
#include "JsonText.h"

#include "base/HexText.h"

#include <QChar>
#include <algorithm>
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

JsonWriter::JsonWriter(qsizetype expected)
{
    m_bytes.resize(expected);
}

void JsonWriter::Quoted(QStringView text)
{
    // The longest a UTF-16 unit becomes is a six-byte escape.
    char* const first = Room(6 * text.size() + 2);
    char* at = first;
    *at++ = '"';
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            switch (c) {
            case u'"': at = Put(at, "\\\""); break;
            case u'\\': at = Put(at, "\\\\"); break;
            case u'\n': at = Put(at, "\\n"); break;
            case u'\r': at = Put(at, "\\r"); break;
            case u'\t': at = Put(at, "\\t"); break;
            default:
                if (c < 0x20)
                    at = Escaped(at, c);
                else
                    *at++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, units[++i]);
            *at++ = static_cast<char>(0xF0 | (code >> 18));
            *at++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            at = Escaped(at, c);
        } else {
            *at++ = static_cast<char>(0xE0 | (c >> 12));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *at++ = '"';
    m_size += at - first;
}

void JsonWriter::QuotedLasting(QStringView text)
{
    if (const std::optional<WrittenTexts::Place> place = m_written.Find(text)) {
        char* at = Room(place->length);
        std::memcpy(at, m_bytes.constData() + place->offset, static_cast<std::size_t>(place->length));
        m_size += place->length;
        return;
    }
    const qsizetype offset = m_size;
    Quoted(text);
    m_written.Remember(text, {offset, m_size - offset});
}

void JsonWriter::Key(int indent, QByteArrayView key)
{
    std::memset(Room(indent), ' ', static_cast<std::size_t>(indent));
    m_size += indent;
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

QByteArray JsonWriter::Take()
{
    m_bytes.truncate(m_size);
    m_size = 0;
    // The texts written so far are gone with the bytes.
    m_written.Forget();
    return std::move(m_bytes);
}

void JsonWriter::Grow(qsizetype count)
{
    m_bytes.resize(std::max(2 * m_bytes.size(), m_size + count));
}

} // namespace zentri
