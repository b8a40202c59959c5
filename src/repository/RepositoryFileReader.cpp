// The binary repository file reader: header checks, then settings decoded into entries.
#include "RepositoryFileReader.h"

#include "AnyRepositoryFile.h"
#include "PluginLayout.h"
#include "RepositoryFileLayout.h"
#include "base/ByteReader.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "base/Prompts.h"
#include "base/Utf16Le.h"
#include "model/Codes.h"
#include "model/NumberText.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

// A large repository file takes a while to decode: it reports how far it has got this often.
constexpr std::int32_t kSettingsBetweenReports = 4096;
// The same for the entries the tweak list takes, which fill the list box line by line.
constexpr qsizetype kEntriesBetweenReports = 512;
// Of the open's reading step: a fifth for reading the file, then decoding it, then the list
// taking the entries.
constexpr qint64 kReadSteps = 1000;
constexpr qint64 kReadAt = kReadSteps / 5;
constexpr qint64 kDecodedAt = kReadSteps * 4 / 5;

// Thrown inside decoding and turned into the message that names the file.
struct Damage
{
    QString reason;
};

// The shortest decimal text that reads back as the same double ("1.5", "-0.25", "2").
QString RealText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The decimal text of an integer, as QString::number gives it, made in one allocation: a large
// file holds tens of thousands of integer settings.
QString DecimalText(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The texts of a file's settings, one shared text per value as long as no other value takes its
// place: a large file repeats a few values (a type, a kind, a count, the labels and values of the
// choices) thousands of times, and a shared text costs neither an allocation nor memory of its own.
class SharedTexts
{
public:
    QString Integer(std::int32_t value)
    {
        Slot& slot = m_integers[Index(static_cast<std::uint32_t>(value))];
        if (!slot.taken || slot.value != value)
            slot = {value, {}, DecimalText(value), true};
        return slot.text;
    }
    // The text of a string's UTF-16LE bytes, which must outlive this.
    QString String(QByteArrayView bytes)
    {
        Slot& slot = m_strings[Index(QuickHash(bytes))];
        if (!slot.taken || slot.bytes != bytes)
            slot = {0, bytes, Utf16LeText(bytes), true};
        return slot.text;
    }

private:
    // The length and the first and last eight bytes: what tells the texts of one file apart, in a
    // few steps. Texts alike in all of them take each other's slot, and are still told apart.
    static std::uint32_t QuickHash(QByteArrayView bytes)
    {
        const auto size = static_cast<std::size_t>(bytes.size());
        if (size == 0)
            return 0;
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, bytes.data(), std::min<std::size_t>(size, 8));
        if (size > 8)
            std::memcpy(&tail, bytes.data() + size - 8, 8);
        const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
        return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
    }

    // Room for the texts of a plugin of a thousand tweaks (their names and descriptions each
    // distinct) without their pushing the repeated labels out of their slots.
    static constexpr int kSlotBits = 12;
    // Fibonacci hashing spreads values that differ in their high bits alone (0, 1000, 2000, …).
    static std::size_t Index(std::uint32_t hash) { return (hash * 2654435769u) >> (32 - kSlotBits); }
    struct Slot
    {
        std::int32_t value = 0;
        QByteArrayView bytes;
        QString text;
        bool taken = false;
    };
    std::array<Slot, std::size_t{1} << kSlotBits> m_integers;
    std::array<Slot, std::size_t{1} << kSlotBits> m_strings;
};

// The string's length prefix says its own width: bit 0 clear, one byte holding twice the value;
// low bits 01, two bytes holding four times the value plus one. The value is twice the byte
// length of the text plus one (an 8-bit descriptor of UTF-16 bytes).
QString ReadString(ByteReader& in, std::int32_t key, SharedTexts& texts)
{
    const std::uint8_t first = in.U8();
    std::uint32_t value = 0;
    if ((first & 1) == 0) {
        value = first >> 1;
    } else if ((first & 3) == 1) {
        const std::uint32_t second = in.U8();
        value = (first | second << 8) >> 2;
    } else {
        throw Damage{u"неизвестная длина строки у ключа %1"_s.arg(key)};
    }
    const std::uint32_t bytes = value >> 1;
    if ((value & 1) == 0 || (bytes & 1) != 0)
        throw Damage{u"неверная длина строки у ключа %1"_s.arg(key)};
    const QByteArrayView text = in.Bytes(bytes);
    if (!in.Ok())
        throw Damage{u"он короче, чем обещают его счётчики"_s};
    return texts.String(text);
}

} // namespace

void RepositorySettingDecoder::AddDecodedSetting(QString text, std::int32_t key)
{
    if (key < 2)
        return; // key 1 holds the number of entries, which the entries themselves tell
    const int r = key % rf::kEntryKeyStep;
    if (r >= 0 && r < 8) {
        const std::int32_t recordKey = key - r;
        if (m_countMissing && recordKey != m_recordKey)
            throw Error(u"у твика с ключа %1 нет числа вариантов выбора"_s.arg(m_recordKey));
        m_countMissing = true;
        m_recordKey = recordKey;
    }
    switch (r) {
    case 0: m_record.iName = std::move(text); return;
    case 1: m_record.iDescription = std::move(text); return;
    case 2: m_record.iUid = u"0x"_s + UpperHexDigits(static_cast<std::uint32_t>(text.toLongLong())); return;
    case 3: m_record.iKey = std::move(text); return;
    case 4: m_record.iType = std::move(text); return;
    case 5: m_record.iViewType = std::move(text); return;
    case 6: m_record.iMinValue = std::move(text); return;
    case 7: m_record.iMaxValue = std::move(text); return;
    case 8: {
        if (HasUnfinishedEntry())
            throw Error(u"у твика перед ключом %1 не хватает вариантов выбора"_s.arg(key));
        const int count = text.toInt();
        if (count < 0 || count > kMaxChoices)
            throw Error(u"%1 вариантов выбора у ключа %2"_s.arg(text).arg(key));
        m_record.iChoiceCount = std::move(text);
        m_record.iChoices.resize(count);
        m_choiceCounter = 0;
        m_countMissing = false;
        CompleteEntryIfReady();
        return;
    }
    default: break;
    }
    if (m_choiceCounter >= m_record.iChoices.size())
        throw Error(u"вариант выбора у ключа %1 не относится ни к одному твику"_s.arg(key));
    if (r % 2 == 1) {
        m_record.iChoices[m_choiceCounter].iDescription = std::move(text);
        return;
    }
    m_record.iChoices[m_choiceCounter].iValue = std::move(text);
    ++m_choiceCounter;
    CompleteEntryIfReady();
}

void RepositorySettingDecoder::CompleteEntryIfReady()
{
    if (m_record.iChoices.size() != m_choiceCounter)
        return;
    m_completed.append(m_record);
    // The list of choices now belongs to the completed entry: the next entry starts a list of
    // its own rather than copying this one to change it.
    m_record.iChoices = {};
}

namespace {

// The general reader's damage message starts with this, its reason follows, and a full stop ends it.
const QString kAnyFileDamagePrefix = u"Файл репозитория повреждён: "_s;

// Reads the settings of a whole file in file order and hands each to the decoder, then to take
// (only when kTakesSettings: a reader that wants the entries alone hands the texts on, uncopied);
// gives the repository UID. A damaged file, or one the decoder refuses, ends with "Файл
// репозитория <shownName> повреждён: reason"; one the phone reads but that is not in the editor's
// layout, or that holds no tweak, with NotAPluginMessage.
template <bool kTakesSettings, typename Take>
std::uint32_t DecodeSettings(QByteArrayView bytes, const QString& shownName, RepositorySettingDecoder& decoder,
                             Take take, Progress& progress = NoProgress())
{
    std::uint32_t repositoryUid = 0;
    std::optional<QString> damage;
    bool editorLayout = false;
    try {
        const auto shortFile = Damage{u"он короче, чем обещают его счётчики"_s};
        const auto texts = std::make_unique<SharedTexts>();
        ByteReader in(bytes);
        rf::RepositoryHeader header;
        header.Read(in);
        repositoryUid = header.iRepositoryUid;
        // The file holds one policy per setting, so the policy count stands for both.
        const std::int32_t count = in.I32();
        if (!in.Ok() || count < 0)
            throw shortFile;
        // Every setting takes its access policy record and at least its header and one byte of value.
        const qint64 least = qint64(count) * (rf::kAccessPolicyRecordSize + rf::kLeastSettingSize) +
                             rf::kBeforeSettingsSize + rf::kCountSize;
        if (least > in.Remaining())
            throw shortFile;
        editorLayout = header.iStreamPosition == rf::kStreamPosition && header.iFormatVersion <= rf::kFormatVersion &&
                       InEditorLayout(bytes, in.Position(), count);
        in.Skip(qint64(count) * rf::kAccessPolicyRecordSize + rf::kBeforeSettingsSize);

        for (std::int32_t i = 0; i < count; ++i) {
            if (i % kSettingsBetweenReports == 0)
                AdvanceOrCancel(progress, in.Position(), bytes.size());
            rf::SettingHeader setting;
            if (!setting.Read(in))
                throw shortFile;
            const std::int32_t key = setting.iKey;
            const std::uint8_t type = setting.iType;
            QString text;
            if (type == rf::kSettingInt) {
                text = texts->Integer(in.I32());
            } else if (type == rf::kSettingString) {
                text = ReadString(in, key, *texts);
            } else if (type == rf::kSettingReal) {
                const double value = in.F64();
                if (!std::isfinite(value))
                    throw Damage{u"недопустимое вещественное значение у ключа %1"_s.arg(key)};
                text = RealText(value);
            } else {
                throw Damage{u"неизвестный тип %1 у ключа %2"_s.arg(type).arg(key)};
            }
            if (!in.Ok())
                throw shortFile;
            if constexpr (kTakesSettings) {
                const qsizetype entry = key < 2 ? -1 : decoder.Completed().size();
                decoder.AddDecodedSetting(text, key);
                take(RepositorySetting{key, type, std::move(text), entry});
            } else {
                decoder.AddDecodedSetting(std::move(text), key);
            }
        }
        if (decoder.HasUnfinishedEntry())
            throw Damage{u"у последнего твика не хватает вариантов выбора"_s};
        if (decoder.LacksChoiceCount())
            throw Damage{u"у последнего твика нет числа вариантов выбора"_s};
        // From version 1 on the settings are followed by the count of deleted settings and their
        // keys; the phone refuses a file without them.
        if (header.iFormatVersion >= rf::kFormatVersion) {
            const std::uint32_t deleted = in.U32();
            if (!in.Ok())
                throw Damage{u"после настроек нет числа удалённых настроек"_s};
            if (qint64(deleted) * rf::kCountSize > in.Remaining())
                throw shortFile;
        }
    } catch (const Damage& found) {
        damage = found.reason;
    } catch (const Error& e) {
        damage = e.Message();
    }

    // A file in another layout, which the plugin reader read at the wrong places, or one without a
    // tweak, may be a valid repository file all the same: the phone's reading of it (the dump's
    // too) tells what it is.
    const bool noTweak = !damage && decoder.Completed().isEmpty();
    if (!editorLayout || noTweak) {
        std::optional<AnyRepositoryFile> file;
        QString refusal;
        try {
            file = ReadAnyRepositoryFile(bytes);
        } catch (const Error& e) {
            refusal = e.Message();
        }
        if (file)
            throw Error(NotAPluginMessage(shownName, *file, LayoutDepartures(*file)));
        // Refused by the phone as well: the plugin reader's reason stands, or the phone's when the
        // plugin reader found neither fault nor tweak.
        if (noTweak && refusal.startsWith(kAnyFileDamagePrefix) && refusal.endsWith(u'.'))
            damage = refusal.sliced(kAnyFileDamagePrefix.size()).chopped(1);
    }
    if (damage)
        throw Error(u"Файл репозитория %1 повреждён: %2."_s.arg(shownName, *damage));
    return repositoryUid;
}

DecodedRepositoryFile DecodeShownRepositoryFile(QByteArrayView bytes, const QString& shownName, Progress& progress)
{
    DecodedRepositoryFile decoded;
    RepositorySettingDecoder decoder;
    decoded.repositoryUid = DecodeSettings<false>(
        bytes, shownName, decoder, [](RepositorySetting&&) {}, progress);
    decoded.entries = std::move(decoder.Completed());
    return decoded;
}

} // namespace

QString QuotedFileName(const QString& path)
{
    return u"«%1»"_s.arg(path);
}

DecodedRepositoryFile DecodeRepositoryFile(QByteArrayView bytes, const QString& path, Progress& progress)
{
    return DecodeShownRepositoryFile(bytes, QuotedFileName(path), progress);
}

QList<TweakEntry> DecodeRepositorySettings(QByteArrayView bytes, const QString& path,
                                           const std::function<void(const RepositorySetting&)>& take)
{
    RepositorySettingDecoder decoder;
    DecodeSettings<true>(bytes, QuotedFileName(path), decoder, take);
    return std::move(decoder.Completed());
}

std::optional<std::uint32_t> RepositoryFileUid(QByteArrayView bytes)
{
    // Read on its own: a file cut short behind the UID still names it.
    ByteReader header(bytes);
    header.Seek(rf::kRepositoryUidOffset);
    const std::uint32_t uid = header.U32();
    if (!header.Ok())
        return std::nullopt;
    return uid;
}

void ReadRepositoryFile(const QString& path, const QString& baseName, const std::function<void()>& reset,
                        TweakList& entries, Prompts& prompts, Progress& progress, const QString& shownName)
{
    AdvanceOrCancel(progress, 0, kReadSteps);
    const QByteArray bytes = ReadWholeFile(path);
    ReadRepositoryBytes(bytes, baseName, reset, entries, prompts, progress,
                        shownName.isEmpty() ? QuotedFileName(path) : shownName);
}

void ReadRepositoryBytes(const QByteArray& bytes, const QString& baseName, const std::function<void()>& reset,
                         TweakList& entries, Prompts& prompts, Progress& progress, const QString& shownName)
{
    AdvanceOrCancel(progress, kReadAt, kReadSteps);

    const auto expectedUid = static_cast<std::uint32_t>(ValueToInt(u'$' + baseName));
    const std::optional<std::uint32_t> fileUid = RepositoryFileUid(bytes);
    if (fileUid && *fileUid != expectedUid) {
        prompts.ShowMessage(u"Уид кре не сходится с названием файла!"_s);
        prompts.ShowMessage(UpperHexDigits(*fileUid));
    }
    ProgressStage decoding(progress, kReadAt, kDecodedAt, kReadSteps);
    DecodedRepositoryFile decoded = DecodeShownRepositoryFile(bytes, shownName, decoding);
    // The last moment the user can still cancel: from here on the entries replace the list, and
    // the bar only moves on (the list box of a large plugin takes a while to fill).
    AdvanceOrCancel(progress, kDecodedAt, kReadSteps);
    progress.CancelNoLonger();
    reset();
    const qsizetype count = decoded.entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && i % kEntriesBetweenReports == 0)
            progress.Advance(kDecodedAt + (kReadSteps - kDecodedAt) * i / count, kReadSteps);
        entries.Append(std::move(decoded.entries[i]));
    }
}

} // namespace zentri
