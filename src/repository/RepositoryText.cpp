// Printing a decoded repository file as a text repository source, and the dump of a file on disk.
#include "RepositoryText.h"

#include "RepositoryTextInheritance.h"
#include "RepositoryTextPolicies.h"
#include "RepositoryTextValues.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr qint64 kMaxFileBytes = kMaxDumpedFileBytes;
// The text goes to its sink in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 64 * 1024;

// The meta on a setting's line, if any. A version 0 or 1 file has no flag for a given meta, and
// its line carries the stored meta. From version 2 on the phone flags a meta given on the line
// (kMetaIndividual) and gives a setting whose line has none the inherited meta: a flagged meta is
// written without the flag (with it while kMetaClean is set too, since the phone's converter
// takes a clean meta without the flag as not given), an unflagged one is left out where the phone
// inherits the same, and written with a note where it would not.
std::optional<std::uint32_t> MetaOnLine(const AnyRepositoryFileView& file, const SettingView& setting,
                                        QStringList& notes)
{
    if (file.version < kFirstVersionWithGivenFlags)
        return setting.iMeta;
    if ((setting.iMeta & kMetaIndividual) != 0)
        return (setting.iMeta & kMetaClean) != 0 ? setting.iMeta : setting.iMeta & ~kMetaIndividual;
    if (MetaIsInherited(file, setting))
        return std::nullopt;
    notes << u"# %1: метаданные %2 не заданы для настройки, но из [defaultMeta] телефон вывел бы %3; записаны на "
             "строке, и телефон сочтёт их заданными"_s.arg(PrefixedHex(setting.iKey), PrefixedHex(setting.iMeta),
                                                           PrefixedHex(InheritedMeta(file, setting.iKey)));
    return setting.iMeta;
}

// The range forms the text knows: "low high" and "low mask = m". A stored range with both a high
// key and a mask covers the union of the two, and is written as two lines.
QStringList Ranges(std::uint32_t low, std::uint32_t high, std::uint32_t mask)
{
    QStringList out;
    if (mask == 0 || high != 0)
        out << PrefixedHex(low) + u' ' + PrefixedHex(high);
    if (mask != 0)
        out << PrefixedHex(low) + u" mask = "_s + PrefixedHex(mask);
    return out;
}

QString RangeName(std::uint32_t low, std::uint32_t high, std::uint32_t mask)
{
    return mask == 0 ? u"диапазон %1..%2"_s.arg(PrefixedHex(low), PrefixedHex(high))
                     : u"диапазон %1..%2 с маской %3"_s.arg(PrefixedHex(low), PrefixedHex(high), PrefixedHex(mask));
}

// For each setting, the single policy the phone takes for its key (the first that names it), or
// -1; for each single policy, the first of its key. Settings and single policies in rising key
// order, as the phone's writer keeps both, are matched in one merge, others through a hash.
// Indexes fit in 32 bits: a file of at most 64 MiB holds fewer records.
struct SingleMatch
{
    std::vector<std::int32_t> ofSetting;
    std::vector<std::int32_t> firstOfKey;
};

SingleMatch MatchSingles(const AnyRepositoryFileView& file)
{
    const auto& singles = file.singlePolicies;
    const auto& settings = file.settings;
    SingleMatch match;
    match.ofSetting.assign(settings.size(), -1);
    match.firstOfKey.resize(singles.size());
    const bool risingSingles = std::adjacent_find(singles.cbegin(), singles.cend(), [](const auto& a, const auto& b) {
                                   return a.iLowKey >= b.iLowKey;
                               }) == singles.cend();
    const bool risingSettings =
        std::adjacent_find(settings.cbegin(), settings.cend(),
                           [](const auto& a, const auto& b) { return a.iKey >= b.iKey; }) == settings.cend();
    if (risingSingles && risingSettings) {
        for (std::size_t i = 0; i < singles.size(); ++i)
            match.firstOfKey[i] = static_cast<std::int32_t>(i);
        std::size_t s = 0;
        for (std::size_t i = 0; i < settings.size(); ++i) {
            while (s < singles.size() && singles[s].iLowKey < settings[i].iKey)
                ++s;
            if (s < singles.size() && singles[s].iLowKey == settings[i].iKey)
                match.ofSetting[i] = static_cast<std::int32_t>(s);
        }
        return match;
    }
    QHash<std::uint32_t, std::int32_t> first;
    for (std::size_t i = singles.size(); i-- > 0;)
        first.insert(singles[i].iLowKey, static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < singles.size(); ++i)
        match.firstOfKey[i] = first.value(singles[i].iLowKey);
    for (std::size_t i = 0; i < settings.size(); ++i)
        match.ofSetting[i] = first.value(settings[i].iKey, -1);
    return match;
}

// What a setting's line carries beside its key and value: whether it is written at all, its meta,
// the numbers of its read and write policy texts (-1 for none).
struct LinePlan
{
    bool written = true;
    bool hasMeta = false;
    std::uint32_t meta = 0;
    int read = -1;
    int write = -1;
};

// Collects the text in a buffer and hands it to the sink a piece at a time. A line is written
// straight into the buffer, in the room asked for it.
class PieceWriter
{
public:
    explicit PieceWriter(const RepositoryTextSink& sink) : m_sink(sink), m_buffer(kPieceBytes + kLineBytes) {}
    // Where the next `room` bytes of text go.
    char* Room(qsizetype room)
    {
        const std::size_t needed = m_used + static_cast<std::size_t>(room);
        if (needed > m_buffer.size())
            m_buffer.resize(needed);
        return m_buffer.data() + m_used;
    }
    void Line(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        char* const at = Room(utf8.size() + 1);
        std::memcpy(at, utf8.constData(), static_cast<std::size_t>(utf8.size()));
        EndLine(at + utf8.size());
    }
    // Ends the line written up to `end`, in the room asked for it and one byte more.
    void EndLine(char* end)
    {
        *end++ = '\n';
        m_used = static_cast<std::size_t>(end - m_buffer.data());
        if (m_used >= kPieceBytes)
            Flush();
    }
    void Flush()
    {
        if (m_used != 0)
            m_sink(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_used)));
        m_used = 0;
    }

private:
    static constexpr std::size_t kLineBytes = 16 * 1024; // more than most lines need

    const RepositoryTextSink& m_sink;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

char* WriteHex(char* out, std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out[0] = '0';
    out[1] = 'x';
    for (int i = 9; i >= 2; --i, value >>= 4)
        out[i] = kDigits[value & 0xF];
    return out + 10;
}

} // namespace

void WriteRepositoryText(const AnyRepositoryFileView& file, const RepositoryTextSink& sink)
{
    const bool givenFlags = file.version >= kFirstVersionWithGivenFlags;
    QStringList notes;
    QStringList sections;

    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType == kProtectedKeyspace)
        sections << u"protected"_s;
    if (file.owner != 0)
        sections << u"[owner]"_s << PrefixedHex(file.owner);
    if (file.timeStamp != 0)
        sections << u"[timestamp]"_s << QString::number(file.timeStamp);

    sections << u"[defaultMeta]"_s << PrefixedHex(file.defaultMeta);
    for (const RangeMeta& range : file.rangeMeta) {
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 метаданных записан двумя строками"_s.arg(
                RangeName(range.iLowKey, range.iHighKey, range.iKeyMask));
        for (const QString& form : forms)
            sections << form + u' ' + PrefixedHex(range.iMeta);
    }

    // A default policy the text leaves out is always fail; a single policy's left out one is the
    // default policy as the phone holds it.
    sections << u"[platsec]"_s;
    const QString defaultName = u"политика по умолчанию"_s;
    PolicyTexts texts;
    if (givenFlags) {
        const AccessPolicyView defaults{0, file.defaultPolicyHighKey, file.defaultPolicyKeyMask, file.defaultReadPolicy,
                                        file.defaultWritePolicy};
        const auto name = [&] { return defaultName; };
        const GivenPolicies given =
            PoliciesToGive(defaults, AlwaysFailPolicy(), AlwaysFailPolicy(), false, name, notes);
        QStringList parts;
        if (given.read)
            parts << QString::fromUtf8(texts.Text(texts.Index(file.defaultReadPolicy, false, name, notes)));
        if (given.write)
            parts << QString::fromUtf8(texts.Text(texts.Index(file.defaultWritePolicy, true, name, notes)));
        if (!parts.isEmpty())
            sections << parts.join(u' ');
    } else {
        sections << Policies(file.defaultReadPolicy, file.defaultWritePolicy, defaultName, notes);
    }
    const QByteArrayView defaultRead = HeldPolicy(file.defaultReadPolicy);
    const QByteArrayView defaultWrite = HeldPolicy(file.defaultWritePolicy);
    for (const AccessPolicyView& range : file.rangePolicies) {
        const QString name = RangeName(range.iLowKey, range.iHighKey, range.iKeyMask);
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 политик записан двумя строками"_s.arg(name);
        const QString policies = Policies(range.iReadPolicy, range.iWritePolicy, name, notes);
        for (const QString& form : forms)
            sections << form + u' ' + policies;
    }
    sections << u"[Main]"_s;

    // What each line carries, and the notes the lines need, before the first line is written.
    const SingleMatch singles = MatchSingles(file);
    std::vector<bool> usedSingles(file.singlePolicies.size());
    std::vector<LinePlan> plans(file.settings.size());
    for (std::size_t i = 0; i < file.settings.size(); ++i) {
        const SettingView& setting = file.settings[i];
        LinePlan& plan = plans[i];
        if (setting.kind == SettingView::Kind::Real) {
            const double r = setting.Real();
            if (!std::isfinite(r)) {
                notes << u"# %1: вещественное значение %2 (%3) не имеет записи в тексте, настройка пропущена"_s.arg(
                    PrefixedHex(setting.iKey), QString::number(r),
                    PrefixedHex(static_cast<std::uint32_t>(setting.number >> 32)));
                plan.written = false;
                continue;
            }
            if (r == 0 && std::signbit(r))
                notes << u"# %1: вещественное значение -0 записано как 0: телефон читает любой ноль как +0"_s.arg(
                    PrefixedHex(setting.iKey));
        }
        if (const std::optional<std::uint32_t> meta = MetaOnLine(file, setting, notes)) {
            plan.hasMeta = true;
            plan.meta = *meta;
        }
        const std::int32_t found = singles.ofSetting[i];
        if (found < 0)
            continue;
        usedSingles[static_cast<std::size_t>(found)] = true;
        const AccessPolicyView& single = file.singlePolicies[static_cast<std::size_t>(found)];
        const auto name = [&] { return u"ключ "_s + PrefixedHex(setting.iKey); };
        GivenPolicies given{true, true};
        if (givenFlags) {
            // A single policy with neither flag and the default packages comes from a line
            // without policies; the text makes no single policy of such a line, which is the
            // same unless a range policy covers the key: then both are written to keep it.
            const bool leftOut = single.iHighKey == 0 && single.iKeyMask == 0 &&
                                 HeldPolicy(single.iReadPolicy) == defaultRead &&
                                 HeldPolicy(single.iWritePolicy) == defaultWrite;
            if (leftOut && !RangePolicyCovers(file, setting.iKey)) {
                notes << u"# Одиночная политика ключа %1 без признаков заданных политик не имеет записи в "
                         "тексте: телефон применит к ключу те же политики по умолчанию"_s.arg(
                             PrefixedHex(setting.iKey));
                continue;
            }
            given = PoliciesToGive(single, defaultRead, defaultWrite, leftOut, name, notes);
        }
        if (given.read)
            plan.read = texts.Index(single.iReadPolicy, false, name, notes);
        if (given.write)
            plan.write = texts.Index(single.iWritePolicy, true, name, notes);
    }

    for (std::size_t i = 0; i < file.singlePolicies.size(); ++i) {
        const AccessPolicyView& single = file.singlePolicies[i];
        if (!givenFlags && (single.iHighKey != 0 || single.iKeyMask != 0))
            notes << u"# Одиночная политика ключа %1 хранит признаки %2 и %3"_s.arg(
                PrefixedHex(single.iLowKey), PrefixedHex(single.iHighKey), PrefixedHex(single.iKeyMask));
        if (!usedSingles[i]) {
            // A later single policy of a key the phone already has one for is a duplicate, whether
            // or not the key has a setting; the text can carry only the first.
            const bool duplicate = singles.firstOfKey[i] != static_cast<std::int32_t>(i);
            QStringList ignored;
            notes << (duplicate ? u"# Одиночная политика ключа %1 повторена, телефон берёт первую, эта пропущена: %2"_s
                                : u"# Одиночная политика ключа %1 без настройки: %2"_s)
                         .arg(PrefixedHex(single.iLowKey), Policies(single.iReadPolicy, single.iWritePolicy,
                                                                    u"ключ "_s + PrefixedHex(single.iLowKey), ignored));
            notes << ignored;
        }
    }

    PieceWriter out(sink);
    out.Line(u"cenrep"_s);
    out.Line(u"version 1"_s);
    out.Line(u"# Репозиторий %1, формат версии %2"_s.arg(PrefixedHex(file.repositoryUid)).arg(file.version));
    if (file.uids[1] != 0 || file.uids[2] != 0x10202BE9 || file.streamPosition != 20)
        out.Line(u"# Заголовок файла: UID %1 %2 %3, данные со смещения %4"_s
                     .arg(PrefixedHex(file.uids[0]), PrefixedHex(file.uids[1]), PrefixedHex(file.uids[2]))
                     .arg(file.streamPosition));
    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType != 0 &&
        file.keyspaceType != kProtectedKeyspace)
        out.Line(u"# Тип пространства ключей %1 не имеет записи в тексте"_s.arg(file.keyspaceType));
    if (!file.deletedSettings.empty()) {
        QStringList keys;
        for (const std::uint32_t key : file.deletedSettings)
            keys << PrefixedHex(key);
        out.Line(u"# Удалённые настройки: "_s + keys.join(u' '));
    }
    for (const QString& line : notes + sections)
        out.Line(line);

    for (std::size_t i = 0; i < file.settings.size(); ++i) {
        const LinePlan& plan = plans[i];
        if (!plan.written)
            continue;
        const SettingView& setting = file.settings[i];
        const QByteArray* read = plan.read >= 0 ? &texts.Text(plan.read) : nullptr;
        const QByteArray* write = plan.write >= 0 ? &texts.Text(plan.write) : nullptr;
        // The key, the type and value, the meta and the policies, each after a space.
        const qsizetype room =
            11 + TypeAndValueRoom(setting) + 11 + (read ? 1 + read->size() : 0) + (write ? 1 + write->size() : 0) + 1;
        char* at = WriteHex(out.Room(room), setting.iKey);
        *at++ = ' ';
        at = WriteTypeAndValue(at, setting);
        if (plan.hasMeta) {
            *at++ = ' ';
            at = WriteHex(at, plan.meta);
        }
        for (const QByteArray* text : {read, write}) {
            if (text) {
                *at++ = ' ';
                std::memcpy(at, text->constData(), static_cast<std::size_t>(text->size()));
                at += text->size();
            }
        }
        out.EndLine(at);
    }
    out.Flush();
}

void WriteRepositoryText(const AnyRepositoryFile& file, const RepositoryTextSink& sink)
{
    std::vector<QByteArray> held;
    WriteRepositoryText(ViewOfRepositoryFile(file, held), sink);
}

QString RepositoryText(const AnyRepositoryFile& file)
{
    QByteArray text;
    WriteRepositoryText(file, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

void DumpRepositoryFile(const QString& path, const RepositoryTextSink& sink)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw CannotOpenFileError(path, reason);
    const qint64 size = file.size();
    if (size > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(size)));
    // Read for the size it has and then on a piece at a time, up to one byte past the limit for a
    // file that grew meanwhile or tells no size: a read for the limit itself would reserve all of it.
    QByteArray bytes = file.read(std::min(size, kMaxFileBytes) + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() <= kMaxFileBytes) {
        const QByteArray piece = file.read(std::min<qint64>(kMaxFileBytes + 1 - bytes.size(), 1 << 20));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    DumpRepositoryBytes(bytes, path, sink);
}

void DumpRepositoryBytes(QByteArrayView bytes, const QString& path, const RepositoryTextSink& sink)
{
    if (bytes.size() > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(bytes.size())));
    AnyRepositoryFileView decoded;
    try {
        decoded = ReadAnyRepositoryFileView(bytes);
    } catch (const Error& e) {
        static const QString prefix = u"Файл репозитория повреждён: "_s;
        const QString& message = e.Message();
        if (!message.startsWith(prefix))
            throw;
        throw Error(u"Файл репозитория «%1» повреждён: %2"_s.arg(path, message.mid(prefix.size())));
    }
    WriteRepositoryText(decoded, sink);
}

QString DumpRepositoryFile(const QString& path)
{
    QByteArray text;
    DumpRepositoryFile(path, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

QString DumpRepositoryBytes(QByteArrayView bytes, const QString& path)
{
    QByteArray text;
    DumpRepositoryBytes(bytes, path, [&text](QByteArrayView piece) { text += piece; });
    return QString::fromUtf8(text);
}

} // namespace zentri
