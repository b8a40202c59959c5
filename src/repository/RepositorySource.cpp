// Rendering the tweak list as the repository's text source.
#include "RepositorySource.h"

#include "RepositoryFileLayout.h"
#include "RepositoryTextQuoting.h"
#include "base/Utf8Output.h"
#include "model/Codes.h"
#include "model/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr QLatin1StringView kAccess(" 0 cap_rd=alwayspass cap_wr=alwayspass");

// How a setting's value stands on its line: a quoted string, or a number as typed.
enum class LineForm
{
    String,
    Integer,
    Real
};

QLatin1StringView TypeWord(LineForm form)
{
    switch (form) {
    case LineForm::String: return " string "_L1;
    case LineForm::Real: return " real "_L1;
    case LineForm::Integer: break;
    }
    return " int "_L1;
}

// The form of a choice's value line for the entry's type code.
LineForm ChoiceValueForm(int type)
{
    return type == kTypeString ? LineForm::String : type == kTypeReal ? LineForm::Real : LineForm::Integer;
}

// The source's lines gathered one by one, for the window and its tests.
class LineList
{
public:
    explicit LineList(QStringList& lines) : m_lines(lines) {}

    void Line(QStringView text) { m_lines.append(text.toString()); }
    void SettingLine(int key, LineForm form, const QString& text)
    {
        m_lines.append(QString::number(key) + TypeWord(form) +
                       (form == LineForm::String ? QuotedRepositoryString(text) : text) + kAccess);
    }
    // The label and value lines of the first `count` choices, their keys from `key` on.
    void ChoiceLines(int key, LineForm valueForm, const QList<TweakChoice>& choices, qsizetype count)
    {
        for (qsizetype j = 0; j < count; ++j) {
            SettingLine(key++, LineForm::String, choices[j].iDescription);
            SettingLine(key++, valueForm, choices[j].iValue);
        }
    }

private:
    QStringList& m_lines;
};

// The source's lines as one UTF-8 text, each ended by a line break, for a file or a pipe: the bytes
// go straight into one buffer. A lone surrogate becomes "?", as QString::toUtf8 makes it.
//
// The tweak list stays as it is while its source is written. A line is its key and what follows
// it, the tail: a tail written before from the same characters in the same form (the decoder
// shares equal values) is copied from where it went, and so are the tails of a list of choices
// that is the same as the one written last (a plugin's switches, its levels), with only the keys
// written anew.
class Utf8Text
{
public:
    explicit Utf8Text(qsizetype expected) : m_out(expected) {}

    void Line(QStringView text)
    {
        // A UTF-16 unit becomes at most three bytes; a pair, four; and the line break.
        char* at = PutUtf8Text(m_out.Room(3 * text.size() + 1), text, Plain, Unpaired);
        *at++ = '\n';
        m_out.Commit(at);
    }

    void SettingLine(int key, LineForm form, const QString& text)
    {
        AppendNumber(key);
        (void)Tail(form, text);
    }

    void ChoiceLines(int key, LineForm valueForm, const QList<TweakChoice>& choices, qsizetype count)
    {
        if (count == 0)
            return;
        KeyDigits keys(key);
        if (count == m_lastCount && valueForm == m_lastForm && SameChoices(choices, m_lastChoices, count)) {
            for (const WrittenTexts::Place& tail : std::as_const(m_lastTails)) {
                AppendKey(keys);
                m_out.AppendCopy(tail);
            }
            return;
        }
        m_lastTails.clear();
        for (qsizetype j = 0; j < count; ++j) {
            AppendKey(keys);
            m_lastTails.push_back(Tail(LineForm::String, choices[j].iDescription));
            AppendKey(keys);
            m_lastTails.push_back(Tail(valueForm, choices[j].iValue));
        }
        m_lastChoices = choices;
        m_lastCount = count;
        m_lastForm = valueForm;
    }

    QByteArray Take() { return m_out.Take(); }

private:
    static char* Plain(char* at, char16_t c)
    {
        *at++ = static_cast<char>(c);
        return at;
    }
    static char* Unpaired(char* at, char16_t)
    {
        *at++ = '?';
        return at;
    }

    void AppendNumber(int value)
    {
        char* const first = m_out.Room(16);
        m_out.Commit(std::to_chars(first, first + 16, value).ptr);
    }

    // The keys of a list's lines follow one another: each is written as the digits of the one
    // before with one added, instead of being converted anew.
    class KeyDigits
    {
    public:
        explicit KeyDigits(int first)
            : m_length(static_cast<int>(std::to_chars(m_digits, m_digits + 12, first).ptr - m_digits))
        {}
        const char* Digits() const { return m_digits; }
        int Length() const { return m_length; }
        // The key after this one; keys are never negative here.
        void Next()
        {
            int i = m_length - 1;
            while (i >= 0 && m_digits[i] == '9')
                m_digits[i--] = '0';
            if (i >= 0) {
                ++m_digits[i];
                return;
            }
            std::memmove(m_digits + 1, m_digits, static_cast<std::size_t>(m_length));
            m_digits[0] = '1';
            ++m_length;
        }

    private:
        char m_digits[16] = {};
        int m_length = 0;
    };

    // Writes the key and moves on to the next one.
    void AppendKey(KeyDigits& key)
    {
        char* const at = m_out.Room(16);
        std::memcpy(at, key.Digits(), 16);
        m_out.Commit(at + key.Length());
        key.Next();
    }

    // The line after its key: the type word, the value and the access, and the line break. Where
    // it went in the output.
    WrittenTexts::Place Tail(LineForm form, const QString& text)
    {
        const int formNumber = static_cast<int>(form);
        const qsizetype from = m_out.Size();
        if (m_out.AppendWrittenBefore(text, formNumber))
            return m_out.Written(from);
        const QLatin1StringView word = TypeWord(form);
        m_out.Append(QByteArrayView(word.data(), word.size()));
        // An escape is two ASCII bytes; every other unit at most three; the quotes.
        char* at = m_out.Room(3 * text.size() + 2);
        if (form == LineForm::String) {
            *at++ = '"';
            at = PutUtf8Text(at, text, Quoted, Unpaired);
            *at++ = '"';
        } else {
            at = PutUtf8Text(at, text, Plain, Unpaired);
        }
        m_out.Commit(at);
        m_out.Append(QByteArrayView(kAccess.data(), kAccess.size()));
        m_out.Append("\n");
        m_out.RememberWritten(text, from, formNumber);
        return m_out.Written(from);
    }

    // An ASCII unit of a quoted string value, escaped as QuotedRepositoryString escapes it.
    static char* Quoted(char* at, char16_t c)
    {
        // Only quotes, backslashes and control characters have an escape.
        const QStringView escape = c < 0x20 || c == u'"' || c == u'\\' ? RepositoryStringEscape(c) : QStringView();
        if (escape.isEmpty()) {
            *at++ = static_cast<char>(c);
            return at;
        }
        for (const QChar e : escape)
            *at++ = static_cast<char>(e.unicode());
        return at;
    }

    Utf8Output m_out;
    // The list of choices written last, how many of them, the form of their values, and where
    // each of their lines' tails went.
    QList<TweakChoice> m_lastChoices;
    qsizetype m_lastCount = 0;
    LineForm m_lastForm = LineForm::String;
    std::vector<WrittenTexts::Place> m_lastTails;
};

// Both forms of the source come from here, so the window and the companion show the same lines.
template <typename Lines> void WriteSource(const QList<TweakEntry>& entries, Lines& lines)
{
    if (entries.isEmpty())
        return;
    for (const QStringView header :
         {u"cenrep", u"version 1", u"[owner]", u"0xe9066a16", u"[defaultmeta]", u" 0", u"[platsec]", u" ", u"[Main]"})
        lines.Line(header);
    // Every text stays in place while the lines are written, this one too.
    const QString entryCount = QString::number(entries.size());
    lines.SettingLine(1, LineForm::Integer, entryCount);
    lines.Line({});
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TweakEntry& e = entries[i];
        const int m = repository_file::kEntryKeyStep * static_cast<int>(i + 1);
        lines.SettingLine(m + 0, LineForm::String, e.iName);
        lines.SettingLine(m + 1, LineForm::String, e.iDescription);
        lines.SettingLine(m + 2, LineForm::Integer, e.iUid);
        lines.SettingLine(m + 3, LineForm::Integer, e.iKey);
        lines.SettingLine(m + 4, LineForm::Integer, e.iType);
        lines.SettingLine(m + 5, LineForm::Integer, e.iViewType);
        lines.SettingLine(m + 6, LineForm::Integer, e.iMinValue);
        lines.SettingLine(m + 7, LineForm::Integer, e.iMaxValue);
        lines.SettingLine(m + 8, LineForm::Integer, e.iChoiceCount);
        if (e.iChoiceCount != u"0"_s) {
            const int choices = ValueToInt(e.iChoiceCount);
            const int type = choices > 0 ? ValueToInt(e.iType) : 0;
            // Choice j (from 1) has its label at key m + 2j + 7 and its value right after.
            const qsizetype count = std::clamp<qsizetype>(choices, 0, e.iChoices.size());
            lines.ChoiceLines(m + 9, ChoiceValueForm(type), e.iChoices, count);
        }
        lines.Line({});
    }
}

// About the length of the source in bytes: each entry's texts (twice, as most are Cyrillic) with the key, type and
// access around each line.
qsizetype ExpectedSourceLength(const QList<TweakEntry>& entries)
{
    constexpr qsizetype kAroundLine = 60;
    qsizetype length = 256;
    for (const TweakEntry& e : entries) {
        length += 10 * kAroundLine + 2 * (e.iName.size() + e.iDescription.size()) + e.iUid.size() + e.iKey.size() +
                  e.iType.size() + e.iViewType.size() + e.iMinValue.size() + e.iMaxValue.size();
        for (const TweakChoice& c : e.iChoices)
            length += 2 * kAroundLine + 2 * (c.iDescription.size() + c.iValue.size());
    }
    return length;
}

} // namespace

void RenderRepositorySource(const QList<TweakEntry>& entries, QStringList& lines)
{
    LineList list(lines);
    WriteSource(entries, list);
}

QByteArray RepositorySourceUtf8(const QList<TweakEntry>& entries)
{
    Utf8Text text(ExpectedSourceLength(entries));
    WriteSource(entries, text);
    return text.Take();
}

} // namespace zentri
