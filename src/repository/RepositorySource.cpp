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

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr QLatin1StringView kAccess(" 0 cap_rd=alwayspass cap_wr=alwayspass");

// The source's lines gathered one by one, for the window and its tests.
class LineList
{
public:
    explicit LineList(QStringList& lines) : m_lines(lines) {}
    void Append(QStringView text) { m_line += text; }
    void Append(QLatin1StringView text) { m_line += text; }
    void AppendQuoted(QStringView text) { m_line += QuotedRepositoryString(text); }
    void AppendNumber(int value) { m_line += QString::number(value); }
    void EndLine() { m_lines.append(std::exchange(m_line, QString())); }

private:
    QStringList& m_lines;
    QString m_line;
};

// The source's lines as one UTF-8 text, each ended by a line break, for a file or a pipe: the bytes
// go straight into one buffer. A lone surrogate becomes "?", as QString::toUtf8 makes it.
class Utf8Text
{
public:
    explicit Utf8Text(qsizetype expected) : m_out(expected) {}

    void Append(QStringView text)
    {
        // A UTF-16 unit becomes at most three bytes; a pair, four.
        char* at = m_out.Room(3 * text.size());
        const char16_t* units = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i)
            at = PutUtf8(at, units, i, n, Unpaired);
        m_out.Commit(at);
    }
    // The words around each value (" int ", the access) are ASCII: copied as they are.
    void Append(QLatin1StringView ascii) { m_out.Append(QByteArrayView(ascii.data(), ascii.size())); }

    // The tweak list stays as it is while its source is written: a text quoted before from the
    // same characters (the decoder shares equal values) is copied from where it went.
    void AppendQuoted(QStringView text)
    {
        if (m_out.AppendWrittenBefore(text))
            return;
        const qsizetype from = m_out.Size();
        AppendQuotedAnew(text);
        m_out.RememberWritten(text, from);
    }

    void AppendNumber(int value)
    {
        char* const first = m_out.Room(16);
        m_out.Commit(std::to_chars(first, first + 16, value).ptr);
    }

    void EndLine() { m_out.Append("\n"); }

    QByteArray Take() { return m_out.Take(); }

private:
    static char* Unpaired(char* at, char16_t)
    {
        *at++ = '?';
        return at;
    }

    void AppendQuotedAnew(QStringView text)
    {
        // An escape is two ASCII bytes; every other unit at most three.
        char* at = m_out.Room(3 * text.size() + 2);
        *at++ = '"';
        const char16_t* units = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QStringView escape = RepositoryStringEscape(units[i]);
            if (escape.isEmpty()) {
                at = PutUtf8(at, units, i, n, Unpaired);
                continue;
            }
            for (const QChar c : escape)
                *at++ = static_cast<char>(c.unicode());
        }
        *at++ = '"';
        m_out.Commit(at);
    }

    Utf8Output m_out;
};

template <typename Lines> void StringLine(Lines& lines, int key, const QString& text)
{
    lines.AppendNumber(key);
    lines.Append(" string "_L1);
    lines.AppendQuoted(text);
    lines.Append(kAccess);
    lines.EndLine();
}

template <typename Lines> void ValueLine(Lines& lines, int key, QLatin1StringView type, const QString& text)
{
    lines.AppendNumber(key);
    lines.Append(type);
    lines.Append(text);
    lines.Append(kAccess);
    lines.EndLine();
}

template <typename Lines> void IntLine(Lines& lines, int key, const QString& text)
{
    ValueLine(lines, key, " int "_L1, text);
}

template <typename Lines> void ChoiceValueLine(Lines& lines, int key, int type, const QString& value)
{
    if (type == kTypeString)
        StringLine(lines, key, value);
    else
        ValueLine(lines, key, type == kTypeReal ? " real "_L1 : " int "_L1, value);
}

template <typename Lines> void Line(Lines& lines, QStringView text)
{
    lines.Append(text);
    lines.EndLine();
}

// Both forms of the source come from here, so the window and the companion show the same lines.
template <typename Lines> void WriteSource(const QList<TweakEntry>& entries, Lines& lines)
{
    if (entries.isEmpty())
        return;
    for (const QStringView header :
         {u"cenrep", u"version 1", u"[owner]", u"0xe9066a16", u"[defaultmeta]", u" 0", u"[platsec]", u" ", u"[Main]"})
        Line(lines, header);
    IntLine(lines, 1, QString::number(entries.size()));
    Line(lines, {});
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TweakEntry& e = entries[i];
        const int m = repository_file::kEntryKeyStep * static_cast<int>(i + 1);
        StringLine(lines, m + 0, e.iName);
        StringLine(lines, m + 1, e.iDescription);
        IntLine(lines, m + 2, e.iUid);
        IntLine(lines, m + 3, e.iKey);
        IntLine(lines, m + 4, e.iType);
        IntLine(lines, m + 5, e.iViewType);
        IntLine(lines, m + 6, e.iMinValue);
        IntLine(lines, m + 7, e.iMaxValue);
        IntLine(lines, m + 8, e.iChoiceCount);
        if (e.iChoiceCount != u"0"_s) {
            const int choices = ValueToInt(e.iChoiceCount);
            const int type = choices > 0 ? ValueToInt(e.iType) : 0;
            for (int j = 1; j <= choices && j <= e.iChoices.size(); ++j) {
                const TweakChoice& choice = e.iChoices[j - 1];
                StringLine(lines, m + 2 * j + 7, choice.iDescription);
                ChoiceValueLine(lines, m + 2 * j + 8, type, choice.iValue);
            }
        }
        Line(lines, {});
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
