// The binary repository file writer: the header, one policy per key of the list, then the
// settings converted and checked in one pass over the tweak list, all in one buffer.
#include "RepositoryFileWriter.h"

#include "RepositoryFileLayout.h"
#include "WholeFile.h"
#include "base/ByteWriter.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

// The stream store's header of an 8-bit descriptor of 2L bytes: 4L + 1 in compressed form,
// one byte holding twice the value, or (from 32 code units on) two bytes holding four times it plus one.
void WriteLengthPrefix(ByteWriter& out, qsizetype codeUnits)
{
    const auto length = static_cast<std::uint32_t>(codeUnits);
    if (length < 32)
        out.U8(static_cast<std::uint8_t>(8 * length + 2));
    else
        out.U16(static_cast<std::uint16_t>(16 * length + 5));
}

// A setting's header and its value go into the buffer as one piece, composed on the stack; a
// string's text follows in one copy.
void WriteString(ByteWriter& out, std::int32_t key, const QString& text)
{
    Q_ASSERT(text.size() <= rf::kMaxPrefixedLength);
    std::array<char, rf::kSettingHeaderSize + 2> head;
    ByteWriter record(head);
    rf::TSettingHeader{key, 0, rf::kSettingString}.Write(record);
    WriteLengthPrefix(record, text.size());
    out.Bytes(record.Written());
    out.Utf16(text);
}

void WriteInt(ByteWriter& out, std::int32_t key, std::int32_t value)
{
    std::array<char, rf::kSettingHeaderSize + 4> bytes;
    ByteWriter record(bytes);
    rf::TSettingHeader{key, 0, rf::kSettingInt}.Write(record);
    record.I32(value);
    out.Bytes(record.Written());
}

void WriteReal(ByteWriter& out, std::int32_t key, double value)
{
    std::array<char, rf::kSettingHeaderSize + 8> bytes;
    ByteWriter record(bytes);
    rf::TSettingHeader{key, 0, rf::kSettingReal}.Write(record);
    record.F64(value);
    out.Bytes(record.Written());
}

// How many choices of the entry have settings, given its choice count read as a number.
std::int32_t ChoicesWritten(const TRepo& entry, std::int32_t counted)
{
    return entry.iNumOfCombo == u"0"_s || counted <= 0 ? 0 : counted;
}

// The keys of the settings the list makes, in file order, as the builder writes them: the entry
// count, each entry's nine fields, then its choices. A choice count the builder refuses is cut to
// what the list holds; the file is never finished then.
template <typename Take> void ForEachKey(const QList<TRepo>& repos, Take take)
{
    take(rf::kEntryCountKey);
    for (qsizetype i = 0; i < repos.size(); ++i) {
        const TRepo& entry = repos[i];
        const std::int32_t m = rf::kEntryKeyStep * static_cast<std::int32_t>(i + 1);
        for (std::int32_t field = 0; field < rf::kEntryFieldCount; ++field)
            take(m + field);
        const std::int32_t counted = TryValueToInt(entry.iNumOfCombo).value_or(0);
        const auto choices =
            std::min<qsizetype>({ChoicesWritten(entry, counted), kMaxChoices, entry.iComboElements.size()});
        for (std::int32_t j = 1; j <= choices; ++j) {
            take(m + 7 + 2 * j);
            take(m + 8 + 2 * j);
        }
    }
}

// Room for the settings of the list, judged from its texts' lengths, so the file of a large
// plugin is not moved again and again as it grows.
qsizetype SettingsSizeEstimate(const QList<TRepo>& repos)
{
    const auto string = [](const QString& text) { return rf::kSettingHeaderSize + 2 + 2 * text.size(); };
    const auto value = [&string](const QString& text) {
        return std::max<qsizetype>(string(text), rf::kSettingHeaderSize + 8);
    };
    qsizetype size = rf::kSettingHeaderSize + 4;
    for (const TRepo& entry : repos) {
        size += string(entry.iName) + string(entry.iDescription) + 7 * (rf::kSettingHeaderSize + 4);
        for (const TComboElement& choice : entry.iComboElements)
            size += string(choice.iDescription) + value(choice.iValue);
    }
    return size;
}

// Walks the tweak list in key order, converting and checking as it goes. The keys are known from
// the list's shape alone, so the policies, one per key, are written first as the file has them,
// and the settings follow in the same buffer.
class RepositoryFileBuilder
{
public:
    QByteArray Build(const QString& setUid, const QList<TRepo>& repos)
    {
        const std::int32_t repositoryUid = RepositoryUid(setUid);

        qsizetype keys = 0;
        ForEachKey(repos, [&keys](std::int32_t) { ++keys; });
        const auto count = static_cast<std::int32_t>(keys);
        const qsizetype policiesSize = keys * rf::kAccessPolicyRecordSize;
        QByteArray file;
        ByteWriter out(file);
        out.Reserve(rf::kHeaderSize + rf::kCountSize + policiesSize + rf::kBeforeSettingsSize +
                    SettingsSizeEstimate(repos) + rf::kCountSize);
        rf::TRepositoryHeader header;
        header.iRepositoryUid = static_cast<std::uint32_t>(repositoryUid);
        header.Write(out);
        out.I32(count);
        // The policies' place is filled in full by their writer, so it is left uncleared.
        const qsizetype policiesAt = file.size();
        file.resize(policiesAt + policiesSize);
        ByteWriter policies(file.data() + policiesAt, policiesSize);
        ForEachKey(repos, [&policies](std::int32_t key) { rf::TSinglePolicy{key}.Write(policies); });
        Q_ASSERT(policies.Ok() && policies.Written().size() == policiesSize);
        rf::TPolicyTail{}.Write(out);
        out.Zeros(rf::kDefaultMetadataSize);
        out.I32(count);

        m_out = &out;
        WriteInt(out, rf::kEntryCountKey, static_cast<std::int32_t>(repos.size()));
        m_written = 1;
        for (qsizetype i = 0; i < repos.size(); ++i)
            AddEntry(static_cast<int>(i + 1), repos[i]);
        Q_ASSERT(m_written == count);
        out.U32(0); // no deleted settings
        return file;
    }

private:
    void AddEntry(int number, const TRepo& entry)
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
        const std::int32_t choices = ChoicesWritten(entry, AddInt(m + 8, entry.iNumOfCombo));

        if (choices == 0)
            return;
        if (choices > kMaxChoices)
            throw Refusal(u"%1 вариантов выбора, а их может быть не больше %2."_s.arg(choices).arg(kMaxChoices));
        if (choices > entry.iComboElements.size())
            throw ListIndexError(entry.iComboElements.size());
        const std::int32_t type = ValueToInt(entry.iType);
        for (int j = 1; j <= choices; ++j) {
            const TComboElement& choice = entry.iComboElements[j - 1];
            AddString(m + 7 + 2 * j, choice.iDescription);
            const std::int32_t valueKey = m + 8 + 2 * j;
            if (type == kTypeInteger)
                WriteInt(*m_out, valueKey, ValueToInt(choice.iValue));
            else if (type == kTypeReal)
                WriteReal(*m_out, valueKey, ValueToReal(choice.iValue));
            else
                WriteString(*m_out, valueKey, CheckedText(choice.iValue));
            ++m_written;
        }
    }

    void AddString(std::int32_t key, const QString& text)
    {
        WriteString(*m_out, key, CheckedText(text));
        ++m_written;
    }

    std::int32_t AddInt(std::int32_t key, const QString& text)
    {
        const std::int32_t value = ValueToInt(text);
        WriteInt(*m_out, key, value);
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

    ByteWriter* m_out = nullptr;
    std::int32_t m_written = 0; // settings written, one for each key ForEachKey gave
    int m_entryNumber = 0;
    const TRepo* m_entry = nullptr;
};

} // namespace

QString RepositoryFileName(const QString& setUid)
{
    return u"fac"_s + setUid + u".cre"_s;
}

std::int32_t RepositoryUid(const QString& setUid)
{
    return ValueToInt(u"$fac"_s + setUid);
}

void WritePolicy(QByteArray& policies, std::int32_t key)
{
    ByteWriter out(policies);
    if (key == 0)
        rf::TPolicyTail{}.Write(out);
    else
        rf::TSinglePolicy{key}.Write(out);
}

void WriteStringSetting(QByteArray& settings, std::int32_t key, const QString& text)
{
    ByteWriter out(settings);
    WriteString(out, key, text);
}

void WriteIntSetting(QByteArray& settings, std::int32_t key, std::int32_t value)
{
    ByteWriter out(settings);
    WriteInt(out, key, value);
}

void WriteRealSetting(QByteArray& settings, std::int32_t key, double value)
{
    ByteWriter out(settings);
    WriteReal(out, key, value);
}

QByteArray RepositoryFileBytes(const QString& setUid, const QList<TRepo>& repos)
{
    return RepositoryFileBuilder().Build(setUid, repos);
}

void WriteRepositoryFile(const QString& path, const QString& setUid, const QList<TRepo>& repos)
{
    WriteWholeFile(path, RepositoryFileBytes(setUid, repos));
}

} // namespace zentri
