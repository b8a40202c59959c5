// A large UTF-8 text written straight into one buffer: the JSON form of a plugin, its text source.
#pragma once

#include "WrittenTexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cstring>

namespace zentri {

// The bytes written so far, in one buffer that grows as needed, and where texts whose characters
// stay in place (the fields of a plugin being written) went, so that one written again from the
// same characters is copied rather than encoded again.
class Utf8Output
{
public:
    explicit Utf8Output(qsizetype expected = 256) { m_bytes.resize(expected); }

    // Where the next count bytes go; Commit says how far they were written.
    char* Room(qsizetype count)
    {
        if (m_size + count > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_size + count));
        return m_bytes.data() + m_size;
    }
    void Commit(const char* end) { m_size = end - m_bytes.constData(); }

    void Append(QByteArrayView bytes)
    {
        std::memcpy(Room(bytes.size()), bytes.data(), static_cast<std::size_t>(bytes.size()));
        m_size += bytes.size();
    }

    qsizetype Size() const { return m_size; }

    // Copies what the text became when written before from these same characters; false when it
    // was not. The characters must not have moved or changed since (the caller's promise).
    bool AppendWrittenBefore(QStringView text)
    {
        const std::optional<WrittenTexts::Place> place = m_written.Find(text);
        if (!place)
            return false;
        char* at = Room(place->length);
        std::memcpy(at, m_bytes.constData() + place->offset, static_cast<std::size_t>(place->length));
        m_size += place->length;
        return true;
    }
    // The bytes from `from` to the end stand for the text.
    void RememberWritten(QStringView text, qsizetype from) { m_written.Remember(text, {from, m_size - from}); }

    // The text written so far; the output starts again empty.
    QByteArray Take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        m_written.Forget();
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
    WrittenTexts m_written;
};

// The UTF-8 bytes of units[i], with units[i + 1] for a surrogate pair (moving i on); a lone
// surrogate is written by `lone` (at, unit), which each text form spells its own way. At most
// four bytes, or what `lone` writes.
template <typename Lone> char* PutUtf8(char* at, const char16_t* units, qsizetype& i, qsizetype n, Lone lone)
{
    const char16_t c = units[i];
    if (c < 0x80) {
        *at++ = static_cast<char>(c);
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
        at = lone(at, c);
    } else {
        *at++ = static_cast<char>(0xE0 | (c >> 12));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return at;
}

} // namespace zentri
