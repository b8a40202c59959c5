// A reading position in a text repository source, moved as the phone's converter moves through it.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zentri {

// The text is the source's bytes in UTF-8 (RepositorySourceUtf8: a lone UTF-16 surrogate of a
// UTF-16LE source stands there as its three-byte form); a position is a byte offset, always at
// the start of a character, and a position past the last byte is the end, where Peek gives 0.
// The phone reads the source as UTF-16 code units, so what it counts counts units here too: the
// columns of messages, the lengths of words and strings. Whitespace is what QChar::isSpace says
// (CR and LF included), as the phone skips it. Numbers are read as the phone reads them: decimal,
// or hexadecimal after "0x"; a number that does not fit or has no digit is not read and the
// position stays where it was.
class RepositoryTextCursor
{
public:
    RepositoryTextCursor(QByteArrayView text, QString sourceName) : m_text(text), m_source(std::move(sourceName)) {}

    qsizetype Position() const { return m_at; }
    void MoveTo(qsizetype at) { m_at = at; }
    bool AtEnd() const { return m_at >= m_text.size(); }
    // The byte at the position: the character itself when it is ASCII.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    // The byte at the position, the position moved past the whole character.
    char Get()
    {
        if (AtEnd())
            return '\0';
        const char c = m_text[m_at];
        m_at += CharacterBytes(c);
        return c;
    }
    bool PeekIsSpace() const { return !AtEnd() && IsSpaceAt(m_at); }
    // Whether the character at the position is a decimal digit of any script (as QChar::isDigit
    // says of its UTF-16 unit).
    bool PeekIsDigit() const;

    void SkipSpace()
    {
        // Mostly a single blank or line end, passed here; anything else in the loop.
        const qsizetype size = m_text.size();
        while (m_at < size) {
            const auto byte = static_cast<unsigned char>(m_text[m_at]);
            if (byte == ' ' || (byte >= '\t' && byte <= '\r'))
                ++m_at;
            else if (byte < 0x80 || !IsWideSpaceAt(m_at))
                return;
            else
                SkipSpaceRun();
        }
    }
    // Whitespace and lines that start with "#".
    void SkipComments();
    // Whitespace, "=" once, whitespace.
    void SkipEqualSign();
    // The characters up to the next whitespace as they stand in the text, the position moved past them.
    QByteArrayView WordAsWritten();
    // Up to `most` UTF-16 units before the next "=" as they stand in the text, the position moved
    // past them. A character that would take the word past `most` units stays out of it: the phone
    // would end the word in its middle, which no word the text is read for matches either.
    QByteArrayView WordBeforeEqualSignAsWritten(qsizetype most);
    // Whether the next word is this lower-case one: then the position is past it, else unmoved.
    bool TakeWord(QByteArrayView word);

    // A number at the position: "0x" and hexadecimal digits, or decimal digits. A "0x" without
    // hexadecimal digits is passed over, as the phone passes over it.
    std::optional<std::uint32_t> Number()
    {
        std::uint32_t value = 0;
        if (!ReadNumber(value))
            return std::nullopt;
        return value;
    }
    // The same after whitespace.
    std::optional<std::uint32_t> NumberAfterSpace();
    // Digits of the radix (10 or 16), up to 2^32 - 1.
    std::optional<std::uint32_t> Unsigned(int radix)
    {
        std::uint32_t value = 0;
        if (!ReadUnsigned(radix, value))
            return std::nullopt;
        return value;
    }
    // An optional sign and decimal digits, within the type's range.
    std::optional<std::int32_t> Signed32();
    std::optional<std::int64_t> Signed64();

    QByteArrayView Text() const { return m_text; }

    // Whether the text, lower-cased, is this lower-case ASCII word; without a copy when it is ASCII.
    static bool IsWord(QByteArrayView text, QByteArrayView lowerWord)
    {
        // The word as the text mostly writes it, compared at once.
        if (text.size() == lowerWord.size() &&
            std::memcmp(text.data(), lowerWord.data(), static_cast<std::size_t>(text.size())) == 0)
            return true;
        return IsWordAnyCase(text, lowerWord);
    }
    // Whether the text is exactly this word, compared in place with the word's known length.
    template <std::size_t N> static bool IsExactly(QByteArrayView text, const char (&word)[N])
    {
        return text.size() == static_cast<qsizetype>(N - 1) && std::memcmp(text.data(), word, N - 1) == 0;
    }
    // The bytes a character takes that starts with this byte (1 for a byte that starts none).
    static qsizetype CharacterBytes(char first)
    {
        const auto byte = static_cast<unsigned char>(first);
        return byte < 0xE0 ? (byte < 0xC0 ? 1 : 2) : (byte < 0xF0 ? 3 : 4);
    }
    // The code point of the character at a position of text; a lone surrogate as itself.
    static char32_t CodePointAt(QByteArrayView text, qsizetype at);
    // The UTF-16 code units of the text, a lone surrogate as itself.
    static QString Units(QByteArrayView text);

    // Throws Error "SOURCE:LINE:COLUMN: what" for the position (lines and columns from 1), the
    // column `unitsPast` UTF-16 units further on: where the phone stands inside a word it reads
    // unit by unit.
    [[noreturn]] void Fail(qsizetype at, const QString& what, qsizetype unitsPast = 0) const;
    [[noreturn]] void Fail(const QString& what) const { Fail(m_at, what); }

private:
    bool IsSpaceAt(qsizetype at) const
    {
        const auto byte = static_cast<unsigned char>(m_text[at]);
        if (byte < 0x80)
            return byte == ' ' || (byte >= '\t' && byte <= '\r');
        return IsWideSpaceAt(at);
    }
    bool IsWideSpaceAt(qsizetype at) const;
    // Number and Unsigned, the value given back through `value`: an optional made in the loop
    // and read at once by the caller would cost a stall on every number of the text.
    bool ReadNumber(std::uint32_t& value);
    bool ReadUnsigned(int radix, std::uint32_t& value);
    void SkipSpaceRun();
    static bool IsWordAnyCase(QByteArrayView text, QByteArrayView lowerWord);
    std::optional<std::int64_t> SignedWithin(std::int64_t least, std::uint64_t most);

    QByteArrayView m_text;
    QString m_source;
    qsizetype m_at = 0;
};

} // namespace zentri
