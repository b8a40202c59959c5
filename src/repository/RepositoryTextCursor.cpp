// Moving through a text repository source: whitespace, comments, words and numbers.
#include "RepositoryTextCursor.h"

#include "base/Error.h"
#include "base/HexDigit.h"

#include <algorithm>
#include <limits>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Whether the unit is whitespace, printable ASCII passed over at once.
bool IsSpace(QChar c)
{
    const char16_t unit = c.unicode();
    return !(unit > u' ' && unit < 0x7F) && c.isSpace();
}

// A digit's value in any radix up to 16; 99, above every radix, for anything else.
int DigitValue(char16_t c)
{
    const int value = HexDigitValue(QChar(c));
    return value < 0 ? 99 : value;
}

} // namespace

// The loops below read the text through a local position and pointer: a source of megabytes
// has a few million characters to pass.
void RepositoryTextCursor::SkipSpaceRun()
{
    const QChar* const text = m_text.data();
    const qsizetype size = m_text.size();
    qsizetype at = m_at;
    while (at < size && IsSpace(text[at]))
        ++at;
    m_at = at;
}

void RepositoryTextCursor::SkipComments()
{
    for (;;) {
        SkipSpace();
        if (Peek() != u'#')
            return;
        while (!AtEnd() && Get() != u'\n') {
        }
    }
}

void RepositoryTextCursor::SkipEqualSign()
{
    SkipSpace();
    if (Peek() == u'=')
        ++m_at;
    SkipSpace();
}

QString RepositoryTextCursor::Word()
{
    return WordAsWritten().toString().toLower();
}

QStringView RepositoryTextCursor::WordAsWritten()
{
    const QChar* const text = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_at;
    qsizetype at = start;
    while (at < size && !IsSpace(text[at]))
        ++at;
    m_at = at;
    return m_text.sliced(start, at - start);
}

QString RepositoryTextCursor::WordBeforeEqualSign(qsizetype most)
{
    return WordBeforeEqualSignAsWritten(most).toString().toLower();
}

QStringView RepositoryTextCursor::WordBeforeEqualSignAsWritten(qsizetype most)
{
    const QChar* const text = m_text.data();
    const qsizetype start = m_at;
    const qsizetype end = std::min(m_text.size(), start + most);
    qsizetype at = start;
    while (at < end && text[at] != u'=')
        ++at;
    m_at = at;
    return m_text.sliced(start, at - start);
}

bool RepositoryTextCursor::TakeWord(QStringView word)
{
    const qsizetype start = m_at;
    if (IsWord(WordAsWritten(), word))
        return true;
    m_at = start;
    return false;
}

bool RepositoryTextCursor::IsWordAnyCase(QStringView text, QStringView lowerWord)
{
    // Lower-casing may make other characters longer (U+0130 becomes two units) or ASCII (the
    // Kelvin sign becomes k): from the first of them on, the word is lower-cased as a whole. An
    // ASCII character that differs before it already tells the words apart.
    const QChar* const units = text.data();
    const QChar* const word = lowerWord.data();
    const qsizetype size = text.size();
    const qsizetype wordSize = lowerWord.size();
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = units[i].unicode();
        if (c >= 0x80)
            return text.toString().toLower() == lowerWord;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (i >= wordSize || c != word[i].unicode())
            return false;
    }
    return size == wordSize;
}

std::optional<std::uint32_t> RepositoryTextCursor::Unsigned(int radix)
{
    const QChar* const text = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_at;
    qsizetype at = start;
    std::uint64_t value = 0;
    const auto read = [&](auto base) {
        for (std::uint64_t digit = 0;
             at < size && (digit = static_cast<std::uint64_t>(DigitValue(text[at].unicode()))) < base; ++at) {
            value = value * base + digit;
            if (value > std::numeric_limits<std::uint32_t>::max())
                return false;
        }
        return true;
    };
    // Each radix read with its own constant.
    if (!(radix == 16 ? read(std::integral_constant<std::uint64_t, 16>())
                      : read(std::integral_constant<std::uint64_t, 10>())))
        return std::nullopt;
    if (at == start)
        return std::nullopt;
    m_at = at;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> RepositoryTextCursor::Number()
{
    int radix = 10;
    if (Peek() == u'0') {
        ++m_at;
        if (Peek() == u'x' || Peek() == u'X') {
            ++m_at;
            radix = 16;
        } else {
            --m_at;
        }
    }
    return Unsigned(radix);
}

std::optional<std::uint32_t> RepositoryTextCursor::NumberAfterSpace()
{
    SkipSpace();
    if (AtEnd())
        return std::nullopt;
    return Number();
}

std::optional<std::int64_t> RepositoryTextCursor::SignedWithin(std::int64_t least, std::uint64_t most)
{
    const qsizetype start = m_at;
    const bool negative = Peek() == u'-';
    if (negative || Peek() == u'+')
        ++m_at;
    const qsizetype digits = m_at;
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(least + 1)) + 1 : most;
    std::uint64_t value = 0;
    while (!AtEnd() && DigitValue(Peek()) < 10) {
        const auto digit = static_cast<std::uint64_t>(DigitValue(Get()));
        if (value > (limit - digit) / 10) {
            m_at = start;
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (m_at == digits) {
        m_at = start;
        return std::nullopt;
    }
    if (!negative)
        return static_cast<std::int64_t>(value);
    return value == 0 ? 0 : -static_cast<std::int64_t>(value - 1) - 1;
}

std::optional<std::int32_t> RepositoryTextCursor::Signed32()
{
    const auto value = SignedWithin(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> RepositoryTextCursor::Signed64()
{
    return SignedWithin(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

void RepositoryTextCursor::Fail(qsizetype at, const QString& what) const
{
    const QStringView before = m_text.first(std::min(at, m_text.size()));
    const qsizetype line = before.count(u'\n') + 1;
    const qsizetype column = at - (before.lastIndexOf(u'\n') + 1) + 1;
    throw Error(u"%1:%2:%3: %4"_s.arg(m_source).arg(line).arg(column).arg(what));
}

} // namespace zentri
