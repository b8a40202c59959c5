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
    explicit Utf8Output(qsizetype expected = 256) { Reserve(expected); }
    // It writes through a pointer into its own buffer: a copy would write into the original's.
    Utf8Output(const Utf8Output&) = delete;
    Utf8Output& operator=(const Utf8Output&) = delete;

    // Where the next count bytes go; Commit says how far they were written.
    char* Room(qsizetype count)
    {
        if (count > m_bytes.size() - m_size)
            Reserve(std::max(2 * m_bytes.size(), m_size + count));
        return m_data + m_size;
    }
    void Commit(const char* end) { m_size = end - m_data; }

    void Append(QByteArrayView bytes)
    {
        std::memcpy(Room(bytes.size()), bytes.data(), static_cast<std::size_t>(bytes.size()));
        m_size += bytes.size();
    }

    qsizetype Size() const { return m_size; }

    // Copies what the text became when written before in this form from these same characters;
    // false when it was not. The characters must not have moved or changed since (the caller's promise).
    bool AppendWrittenBefore(QStringView text, int form = 0)
    {
        const std::optional<WrittenTexts::Place> place = m_written.Find(text, form);
        if (!place)
            return false;
        AppendCopy(*place);
        return true;
    }
    // The bytes from `from` to the end stand for the text in this form.
    void RememberWritten(QStringView text, qsizetype from, int form = 0)
    {
        m_written.Remember(text, Written(from), form);
    }

    // Where the bytes from `from` to the end were written, to be copied again.
    WrittenTexts::Place Written(qsizetype from) const { return {from, m_size - from}; }
    // Appends a copy of bytes written before.
    void AppendCopy(WrittenTexts::Place place)
    {
        char* at = Room(place.length);
        std::memcpy(at, m_data + place.offset, static_cast<std::size_t>(place.length));
        m_size += place.length;
    }

    // The text written so far; the output starts again empty.
    QByteArray Take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        m_written.Forget();
        QByteArray bytes = std::move(m_bytes);
        m_bytes = QByteArray();
        m_data = nullptr;
        return bytes;
    }

private:
    // The buffer holds at least `size` bytes, those written kept.
    void Reserve(qsizetype size)
    {
        m_bytes.resize(size);
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_data = nullptr; // m_bytes' own bytes, which it holds alone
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

// The UTF-8 bytes of a whole text: an ASCII unit by `ascii` (at, unit), which may escape it, and
// every other as PutUtf8 writes it. The loop and the forms most texts hold (ASCII, and the two
// bytes of Cyrillic) stay in the caller's code, with no call per unit.
template <typename Ascii, typename Lone> char* PutUtf8Text(char* at, QStringView text, Ascii ascii, Lone lone)
{
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            at = ascii(at, c);
        } else if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            at = PutUtf8(at, units, i, n, lone);
        }
    }
    return at;
}

} // namespace zentri
