// The binary repository file writer: policies and settings are collected in two buffers in one
// pass over the tweak list, then framed by their counts.
#include "RepositoryFileWriter.h"

#include "RepositoryFileLayout.h"
#include "WholeFile.h"
#include "base/ByteWriter.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

void WriteDescriptorPolicy(ByteWriter& out)
{
    out.U8(rf::kPolicyDescriptorHeader);
    for (const std::uint8_t b : rf::kAlwaysPassPolicy)
        out.U8(b);
}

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

// Walks the tweak list in key order, converting and checking as it goes.
class RepositoryFileBuilder
{
public:
    QByteArray Build(const QString& setUid, const QList<TRepo>& repos)
    {
        const std::int32_t repositoryUid = RepositoryUid(setUid);

        WritePolicy(m_policies, rf::kEntryCountKey);
        WriteIntSetting(m_settings, rf::kEntryCountKey, static_cast<std::int32_t>(repos.size()));
        m_count = 1;
        for (qsizetype i = 0; i < repos.size(); ++i)
            AddEntry(static_cast<int>(i + 1), repos[i]);
        WritePolicy(m_policies, 0);

        QByteArray file;
        file.reserve(rf::kHeaderSize + 8 + m_policies.size() + rf::kDefaultMetadataSize + m_settings.size() + 4);
        ByteWriter out(file);
        out.U32(rf::kDirectFileStoreUid);
        out.U32(0);
        out.U32(rf::kCentralRepositoryUid);
        out.U32(rf::kUidChecksum);
        out.U32(rf::kStreamPosition);
        out.U8(rf::kFormatVersion);
        out.I32(repositoryUid);
        out.U32(rf::kOwnerUid);
        out.I32(m_count);
        out.Bytes(m_policies);
        out.Zeros(rf::kDefaultMetadataSize);
        out.I32(m_count);
        out.Bytes(m_settings);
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
        const std::int32_t choices = AddInt(m + 8, entry.iNumOfCombo);
        m_count += rf::kEntryFieldCount;

        if (entry.iNumOfCombo == u"0"_s || choices <= 0)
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
            WritePolicy(m_policies, valueKey);
            if (type == kTypeInteger)
                WriteIntSetting(m_settings, valueKey, ValueToInt(choice.iValue));
            else if (type == kTypeReal)
                WriteRealSetting(m_settings, valueKey, ValueToReal(choice.iValue));
            else
                WriteStringSetting(m_settings, valueKey, CheckedText(choice.iValue));
            m_count += 2;
        }
    }

    void AddString(std::int32_t key, const QString& text)
    {
        WritePolicy(m_policies, key);
        WriteStringSetting(m_settings, key, CheckedText(text));
    }

    std::int32_t AddInt(std::int32_t key, const QString& text)
    {
        const std::int32_t value = ValueToInt(text);
        WritePolicy(m_policies, key);
        WriteIntSetting(m_settings, key, value);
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

    QByteArray m_policies;
    QByteArray m_settings;
    std::int32_t m_count = 0;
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
    if (key == 0) {
        out.U32(0); // no range policies
        WriteDescriptorPolicy(out);
        WriteDescriptorPolicy(out);
        return;
    }
    out.I32(key);
    out.U32(0); // high key
    out.U32(0); // key mask
    WriteDescriptorPolicy(out);
    WriteDescriptorPolicy(out);
}

void WriteStringSetting(QByteArray& settings, std::int32_t key, const QString& text)
{
    Q_ASSERT(text.size() <= repository_file::kMaxPrefixedLength);
    ByteWriter out(settings);
    out.I32(key);
    out.U32(0);
    out.U8(rf::kSettingString);
    WriteLengthPrefix(out, text.size());
    for (const QChar c : text)
        out.U16(c.unicode());
}

void WriteIntSetting(QByteArray& settings, std::int32_t key, std::int32_t value)
{
    ByteWriter out(settings);
    out.I32(key);
    out.U32(0);
    out.U8(rf::kSettingInt);
    out.I32(value);
}

void WriteRealSetting(QByteArray& settings, std::int32_t key, double value)
{
    ByteWriter out(settings);
    out.I32(key);
    out.U32(0);
    out.U8(rf::kSettingReal);
    out.F64(value);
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
