// The binary repository file writer: the header, one policy per key of the list, then the
// settings converted and checked in one pass over the tweak list, appended to one buffer.
#include "RepositoryFileWriter.h"

#include "RepositoryFileLayout.h"
#include "base/ByteWriter.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

// The stream store's header of an 8-bit descriptor of 2L bytes: 4L + 1 in compressed form,
// one byte holding twice the value, or (from 32 code units on) two bytes holding four times it plus one.
int LengthPrefixSize(qsizetype codeUnits)
{
    return codeUnits < 32 ? 1 : 2;
}

void WriteLengthPrefix(ByteWriter& out, qsizetype codeUnits)
{
    const auto length = static_cast<std::uint32_t>(codeUnits);
    if (LengthPrefixSize(codeUnits) == 1)
        out.U8(static_cast<std::uint8_t>(8 * length + 2));
    else
        out.U16(static_cast<std::uint16_t>(16 * length + 5));
}

// Each setting is set aside whole and filled in place through a writer of its own size, whose
// fields need no checks: one step per setting instead of one per field. Together with the policy
// section set aside whole (Build), this halves the time of making the file's bytes at 1000 × 45
// (medians 7.5 → 3.8 ms; the whole write, flush included, 1.6 → 1.5× its floor); either one alone
// bought nothing measurable.
void WriteString(ByteWriter& out, std::int32_t key, const QString& text)
{
    Q_ASSERT(text.size() <= rf::kMaxPrefixedLength);
    ByteWriter record = out.Place(rf::kSettingHeaderSize + LengthPrefixSize(text.size()) + 2 * text.size());
    rf::SettingHeader{key, 0, rf::kSettingString}.Write(record);
    WriteLengthPrefix(record, text.size());
    record.Utf16(text);
}

void WriteInt(ByteWriter& out, std::int32_t key, std::int32_t value)
{
    ByteWriter record = out.Place(rf::kSettingHeaderSize + 4);
    rf::SettingHeader{key, 0, rf::kSettingInt}.Write(record);
    record.I32(value);
}

void WriteReal(ByteWriter& out, std::int32_t key, double value)
{
    ByteWriter record = out.Place(rf::kSettingHeaderSize + 8);
    rf::SettingHeader{key, 0, rf::kSettingReal}.Write(record);
    record.F64(value);
}

// How many choices of the entry have settings, given its choice count read as a number: none for
// a count of zero or below.
std::int32_t ChoicesWritten(std::int32_t counted)
{
    return std::max(counted, 0);
}

// The keys of the settings the list makes, in file order, as the builder writes them: the entry
// count, each entry's nine fields, then its choices. A choice count the builder refuses is cut to
// what the list holds; the file is never finished then.
template <typename Take> void ForEachKey(const QList<TweakEntry>& entries, Take take)
{
    take(rf::kEntryCountKey);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TweakEntry& entry = entries[i];
        const std::int32_t m = rf::kEntryKeyStep * static_cast<std::int32_t>(i + 1);
        for (std::int32_t field = 0; field < rf::kEntryFieldCount; ++field)
            take(m + field);
        const std::int32_t counted = TryValueToInt(entry.iChoiceCount).value_or(0);
        const auto choices = std::min<qsizetype>({ChoicesWritten(counted), kMaxChoices, entry.iChoices.size()});
        for (std::int32_t j = 1; j <= choices; ++j) {
            take(m + 7 + 2 * j);
            take(m + 8 + 2 * j);
        }
    }
}

// Walks the tweak list in key order, converting and checking as it goes, and appends the file to
// one buffer. The keys follow from the list's shape alone, so they are counted first and the
// policies, one per key, written as the file has them; the settings follow.
class RepositoryFileBuilder
{
public:
    QByteArray Build(const QString& uidDigits, const QList<TweakEntry>& entries)
    {
        const std::int32_t repositoryUid = RepositoryUid(uidDigits);
        qsizetype keys = 0;
        ForEachKey(entries, [&keys](std::int32_t) { ++keys; });
        const auto count = static_cast<std::int32_t>(keys);
        m_file.reserve(MostBytes(keys, entries));

        rf::RepositoryHeader header;
        header.iRepositoryUid = static_cast<std::uint32_t>(repositoryUid);
        header.Write(m_out);
        m_out.I32(count);
        // The policy section is set aside whole, at its exact size, and filled in place: no step per
        // field. What it buys, with the settings' records, is told at WriteString.
        ByteWriter policies = m_out.Place(keys * rf::kAccessPolicyRecordSize);
        ForEachKey(entries, [&policies](std::int32_t key) { rf::SinglePolicy{key}.Write(policies); });
        Q_ASSERT(policies.Ok() && policies.Left() == 0);
        rf::PolicyTail{}.Write(m_out);
        m_out.Zeros(rf::kDefaultMetadataSize);
        m_out.I32(count);
        WriteInt(m_out, rf::kEntryCountKey, static_cast<std::int32_t>(entries.size()));
        m_written = 1;
        for (qsizetype i = 0; i < entries.size(); ++i)
            AddEntry(static_cast<int>(i + 1), entries[i]);
        Q_ASSERT(m_written == count);
        m_out.U32(0); // no deleted settings
        return std::move(m_file);
    }

private:
    // At least as many bytes as the file takes, so its buffer is set aside once: every key's
    // policy and setting with the widest number, and every text, as long as it is, on top.
    static qsizetype MostBytes(qsizetype keys, const QList<TweakEntry>& entries)
    {
        constexpr qsizetype kFixed =
            rf::kHeaderSize + 2 * rf::kCountSize + rf::kPolicyTailSize + rf::kDefaultMetadataSize + rf::kCountSize;
        constexpr qsizetype kText = 2; // the widest length prefix
        qsizetype bytes = kFixed + keys * (rf::kAccessPolicyRecordSize + rf::kSettingHeaderSize + 8);
        for (const TweakEntry& entry : entries) {
            bytes += 2 * (kText + entry.iName.size() + kText + entry.iDescription.size());
            for (const TweakChoice& choice : entry.iChoices)
                bytes += 2 * (kText + choice.iDescription.size() + kText + choice.iValue.size());
        }
        return bytes;
    }

    void AddEntry(int number, const TweakEntry& entry)
    {
        m_entryNumber = number;
        m_entry = &entry;
        const std::int32_t m = rf::kEntryKeyStep * number;
        AddString(m + 0, entry.iName);
        AddString(m + 1, entry.iDescription);
        AddInt(m + 2, entry.iUid);
        AddInt(m + 3, entry.iKey);
        AddInt(m + 4, entry.iType);
        AddInt(m + 5, entry.iViewType);
        AddInt(m + 6, entry.iMinValue);
        AddInt(m + 7, entry.iMaxValue);
        const std::int32_t choices = ChoicesWritten(AddInt(m + 8, entry.iChoiceCount));

        if (choices == 0)
            return;
        if (choices > kMaxChoices)
            throw Refusal(u"%1 вариантов выбора, а их может быть не больше %2."_s.arg(choices).arg(kMaxChoices));
        if (choices > entry.iChoices.size())
            throw ListIndexError(entry.iChoices.size());
        const std::int32_t type = ValueToInt(entry.iType);
        for (int j = 1; j <= choices; ++j) {
            const TweakChoice& choice = entry.iChoices[j - 1];
            AddString(m + 7 + 2 * j, choice.iDescription);
            const std::int32_t valueKey = m + 8 + 2 * j;
            if (type == kTypeInteger)
                WriteInt(m_out, valueKey, ValueToInt(choice.iValue));
            else if (type == kTypeReal)
                WriteReal(m_out, valueKey, ValueToReal(choice.iValue));
            else
                WriteString(m_out, valueKey, CheckedText(choice.iValue));
            ++m_written;
        }
    }

    void AddString(std::int32_t key, const QString& text)
    {
        WriteString(m_out, key, CheckedText(text));
        ++m_written;
    }

    std::int32_t AddInt(std::int32_t key, const QString& text)
    {
        const std::int32_t value = ValueToInt(text);
        WriteInt(m_out, key, value);
        ++m_written;
        return value;
    }

    const QString& CheckedText(const QString& text) const
    {
        if (text.size() > rf::kMaxStringLength)
            throw Refusal(u"текст длиной %1 знаков, а телефон загружает строки не длиннее %2."_s.arg(text.size())
                              .arg(rf::kMaxStringLength));
        return text;
    }

    Error Refusal(const QString& reason) const
    {
        return Error(u"Твик %1 «%2»: %3"_s.arg(m_entryNumber).arg(m_entry->iName, reason));
    }

    QByteArray m_file;
    ByteWriter m_out{m_file};   // appends to m_file
    std::int32_t m_written = 0; // settings written, one for each key ForEachKey gave
    int m_entryNumber = 0;
    const TweakEntry* m_entry = nullptr;
};

} // namespace

QString RepositoryFileName(const QString& uidDigits)
{
    return u"fac"_s + uidDigits + u".cre"_s;
}

std::int32_t RepositoryUid(const QString& uidDigits)
{
    return ValueToInt(u"$fac"_s + uidDigits);
}

QByteArray RepositoryFileBytes(const QString& uidDigits, const QList<TweakEntry>& entries)
{
    return RepositoryFileBuilder().Build(uidDigits, entries);
}

} // namespace zentri
