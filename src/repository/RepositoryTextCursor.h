// A reading position in a text repository source, moved as the phone's converter moves through it.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zentri {

// The text is UTF-16 code units; a position past the last one is the end, where Peek gives 0.
// Whitespace is what QChar::isSpace says (CR and LF included), as the phone skips it. Numbers are
// read as the phone reads them: decimal, or hexadecimal after "0x"; a number that does not fit or
// has no digit is not read and the position stays where it was.
class RepositoryTextCursor
{
public:
    RepositoryTextCursor(QStringView text, QString sourceName) : m_text(text), m_source(std::move(sourceName)) {}

    qsizetype Position() const { return m_at; }
    void MoveTo(qsizetype at) { m_at = at; }
    bool AtEnd() const { return m_at >= m_text.size(); }
    char16_t Peek() const { return AtEnd() ? char16_t{0} : m_text[m_at].unicode(); }
    char16_t Get() { return AtEnd() ? char16_t{0} : m_text[m_at++].unicode(); }
    bool PeekIsSpace() const { return !AtEnd() && m_text[m_at].isSpace(); }

    void SkipSpace()
    {
        if (PeekIsSpace())
            SkipSpaceRun();
    }
    // Whitespace and lines that start with "#".
    void SkipComments();
    // Whitespace, "=" once, whitespace.
    void SkipEqualSign();
    // The characters up to the next whitespace, lower-cased, the position moved past them.
    QString Word();
    // The same characters as they stand in the text.
    QStringView WordAsWritten();
    // Up to `most` characters before the next "=", lower-cased, the position moved past them.
    QString WordBeforeEqualSign(qsizetype most);
    // The same characters as they stand in the text.
    QStringView WordBeforeEqualSignAsWritten(qsizetype most);
    // Whether the next word is this lower-case one: then the position is past it, else unmoved.
    bool TakeWord(QStringView word);

    // A number at the position: "0x" and hexadecimal digits, or decimal digits. A "0x" without
    // hexadecimal digits is passed over, as the phone passes over it.
    std::optional<std::uint32_t> Number();
    // The same after whitespace.
    std::optional<std::uint32_t> NumberAfterSpace();
    // Digits of the radix (10 or 16), up to 2^32 - 1.
    std::optional<std::uint32_t> Unsigned(int radix);
    // An optional sign and decimal digits, within the type's range.
    std::optional<std::int32_t> Signed32();
    std::optional<std::int64_t> Signed64();

    QStringView Text() const { return m_text; }

    // Whether the text, lower-cased, is this lower-case word; without a copy when it is ASCII.
    static bool IsWord(QStringView text, QStringView lowerWord)
    {
        // The word as the text mostly writes it, compared at once.
        if (text.size() == lowerWord.size() &&
            std::memcmp(text.data(), lowerWord.data(), sizeof(QChar) * static_cast<std::size_t>(text.size())) == 0)
            return true;
        return IsWordAnyCase(text, lowerWord);
    }

    // Throws Error "SOURCE:LINE:COLUMN: what" for the position (lines and columns from 1).
    [[noreturn]] void Fail(qsizetype at, const QString& what) const;
    [[noreturn]] void Fail(const QString& what) const { Fail(m_at, what); }

private:
    void SkipSpaceRun();
    static bool IsWordAnyCase(QStringView text, QStringView lowerWord);
    std::optional<std::int64_t> SignedWithin(std::int64_t least, std::uint64_t most);

    QStringView m_text;
    QString m_source;
    qsizetype m_at = 0;
};

} // namespace zentri
