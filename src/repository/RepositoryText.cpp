// Printing a decoded repository file as a text repository source, and the dump of a file on disk.
#include "RepositoryText.h"

#include "RepositoryRealText.h"
#include "RepositoryTextInheritance.h"
#include "RepositoryTextQuoting.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "base/Utf16Le.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr qint64 kMaxFileBytes = kMaxDumpedFileBytes;
// The converter refuses a string or string8 value longer than this many UTF-16 code units.
constexpr qsizetype kMaxTextLength = 1024;

// Capability numbers 0..19 by the names the text uses.
constexpr std::array<const char16_t*, 20> kCapabilityNames{u"TCB",
                                                           u"CommDD",
                                                           u"PowerMgmt",
                                                           u"MultimediaDD",
                                                           u"ReadDeviceData",
                                                           u"WriteDeviceData",
                                                           u"DRM",
                                                           u"TrustedUI",
                                                           u"ProtServ",
                                                           u"DiskAdmin",
                                                           u"NetworkControl",
                                                           u"AllFiles",
                                                           u"SwEvent",
                                                           u"NetworkServices",
                                                           u"LocalServices",
                                                           u"ReadUserData",
                                                           u"WriteUserData",
                                                           u"Location",
                                                           u"SurroundingsDD",
                                                           u"UserEnvironment"};
constexpr std::uint8_t kNoCapability = 0xFF;

// Security policy package types.
enum PolicyType : std::uint8_t
{
    kAlwaysFail = 0,
    kAlwaysPass = 1,
    kThreeCapabilities = 2,
    kSevenCapabilities = 3,
    kSecureIdAndCapabilities = 4,
    kVendorIdAndCapabilities = 5,
};

QString HexBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

// Whether a quoted string value in the text reads back as exactly this text: plain text (whose
// tab, CR and LF are escaped) no longer than the converter takes.
bool TextCarries(QStringView text)
{
    return text.size() <= kMaxTextLength && IsPlainText(text);
}

// The binary form: hexadecimal digit pairs, "-" when empty.
QString BinaryValue(QByteArrayView bytes)
{
    return bytes.isEmpty() ? u"-"_s : HexBytes(bytes);
}

// The phone's converter reads a string8 value as UTF-16 text of n code units and converts it to
// UTF-8 in a buffer of 2n bytes, keeping only what fits. One, two and four UTF-8 bytes stand for
// one, one and two code units, but a three-byte sequence (U+0800..U+FFFF: 日, €) for one, so a
// value full of them is cut short. The rule is the buffer's own: the value reads back whole when
// its UTF-8 bytes are no more than twice its code units, whatever their mix.
bool String8ReadsBackWhole(QByteArrayView utf8, QStringView text)
{
    return utf8.size() <= 2 * text.size();
}

// Type and value of a setting in the text, each of which the converter stores as the same bytes.
QString TypeAndValue(const Setting::Value& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return u"int "_s + QString::number(*i);
    if (const auto* r = std::get_if<double>(&value))
        return u"real "_s + RealText(*r);
    if (const auto* s = std::get_if<QString>(&value))
        return TextCarries(*s) ? u"string "_s + QuotedRepositoryString(*s)
                               : u"binary "_s + BinaryValue(Utf16LeBytes(*s));
    const QByteArray& bytes = std::get<QByteArray>(value);
    const QString text = QString::fromUtf8(bytes);
    if (!bytes.isEmpty() && text.toUtf8() == bytes && TextCarries(text) && String8ReadsBackWhole(bytes, text))
        return u"string8 "_s + QuotedRepositoryString(text);
    return u"binary "_s + BinaryValue(bytes);
}

// The names of the capabilities a package demands. The phone checks only the numbers it knows
// and ignores the others, so those are gathered in `unknown` instead.
QString Capabilities(QByteArrayView caps, QStringList& unknown)
{
    QStringList names;
    for (const char c : caps) {
        const auto cap = static_cast<std::uint8_t>(c);
        if (cap < kCapabilityNames.size())
            names << QString::fromUtf16(kCapabilityNames[cap]);
        else if (cap != kNoCapability)
            unknown << QString::number(cap);
    }
    return names.join(u',');
}

// One security policy as "cap_rd=…" or "sid_rd=0x… cap_rd=…" (direction "rd" or "wr"), as the
// phone applies it. A package the phone refuses acts as always fail, and so is written, with a
// note saying why: not eight bytes, an unknown type, an always-pass or always-fail package whose
// capability or SID fields are not all 0xFF, a three-capability package whose SID field is not.
// A vendor policy, for which the text has no form, is written as always fail too. Capability
// numbers the phone does not know are left out, as the phone leaves them, with a note.
QString PolicyText(QByteArrayView package, const QString& direction, const QString& what, QStringList& notes)
{
    const QString cap = u"cap_"_s + direction + u'=';
    const auto note = [&](const QString& text) {
        notes << u"# %1: %2"_s.arg(what, text);
        return cap + u"alwaysfail"_s;
    };
    const auto refused = [&](const QString& why) {
        return note(u"пакет политики %1 недействителен%2, телефон применяет alwaysfail"_s.arg(HexBytes(package), why));
    };
    if (package.size() != 8)
        return note(
            u"пакет политики %1 (%2 байт) недействителен, телефон применяет alwaysfail"_s.arg(BinaryValue(package))
                .arg(package.size()));
    const auto type = static_cast<std::uint8_t>(package[0]);
    const std::uint32_t id = static_cast<std::uint8_t>(package[4]) | static_cast<std::uint8_t>(package[5]) << 8 |
                             static_cast<std::uint8_t>(package[6]) << 16 |
                             std::uint32_t{static_cast<std::uint8_t>(package[7])} << 24;
    const bool threeCapsUnused = std::all_of(package.begin() + 1, package.begin() + 4,
                                             [](char c) { return static_cast<std::uint8_t>(c) == kNoCapability; });
    QStringList unknown;
    QString caps;
    switch (type) {
    case kAlwaysFail: return cap + u"alwaysfail"_s; // refused or not, it fails
    case kAlwaysPass:
        if (!threeCapsUnused || id != 0xFFFFFFFF)
            return refused(u": у alwayspass поля возможностей и SID не все FF"_s);
        return cap + u"alwayspass"_s;
    case kThreeCapabilities:
        if (id != 0xFFFFFFFF)
            return refused(u": у трёх возможностей поле SID не FFFFFFFF"_s);
        caps = Capabilities(package.sliced(1, 3), unknown);
        break;
    case kSecureIdAndCapabilities:
    case kVendorIdAndCapabilities: caps = Capabilities(package.sliced(1, 3), unknown); break;
    case kSevenCapabilities: caps = Capabilities(package.sliced(1), unknown); break;
    default: return refused(QString());
    }
    if (!unknown.isEmpty())
        notes << u"# %1: возможности с номерами %2 телефон не знает и не требует"_s.arg(what, unknown.join(u", "_s));
    if (type == kVendorIdAndCapabilities)
        return note(u"политика VID %1%2 не имеет записи в тексте, вместо неё alwaysfail"_s.arg(
            PrefixedHex(id), caps.isEmpty() ? QString() : u" и "_s + caps));
    if (type == kSecureIdAndCapabilities)
        return u"sid_"_s + direction + u'=' + PrefixedHex(id) + (caps.isEmpty() ? QString() : u' ' + cap + caps);
    return cap + (caps.isEmpty() ? u"alwayspass"_s : caps);
}

QString Policies(const QByteArray& read, const QByteArray& write, const QString& what, QStringList& notes)
{
    return PolicyText(read, u"rd"_s, u"%1, чтение"_s.arg(what), notes) + u' ' +
           PolicyText(write, u"wr"_s, u"%1, запись"_s.arg(what), notes);
}

// The read and write policies of a single or default policy of a version 2 or later file, whose
// high key and mask flag whether each was given. The phone's text reader sets a flag for each
// policy a line gives and takes the inherited package (`inheritedRead`, `inheritedWrite`) for each
// it leaves out; so a policy is written where its flag is set or where leaving it out would make
// the phone hold another package than the stored one. `forced` writes both. Flags the text cannot
// reproduce (a value other than 0 and 1, a policy written for its package) are noted.
QString PoliciesAsGiven(const AccessPolicy& policy, const QByteArray& inheritedRead, const QByteArray& inheritedWrite,
                        bool forced, const QString& what, QStringList& notes)
{
    const bool read = forced || policy.iHighKey != 0 || HeldPolicy(policy.iReadPolicy) != inheritedRead;
    const bool write = forced || policy.iKeyMask != 0 || HeldPolicy(policy.iWritePolicy) != inheritedWrite;
    if (policy.iHighKey != (read ? 1u : 0u) || policy.iKeyMask != (write ? 1u : 0u))
        notes << u"# %1: признаки заданных политик чтения и записи %2 и %3, из текста телефон поставит %4 и %5"_s.arg(
            what, PrefixedHex(policy.iHighKey), PrefixedHex(policy.iKeyMask), PrefixedHex(read ? 1 : 0),
            PrefixedHex(write ? 1 : 0));
    QStringList parts;
    if (read)
        parts << PolicyText(policy.iReadPolicy, u"rd"_s, u"%1, чтение"_s.arg(what), notes);
    if (write)
        parts << PolicyText(policy.iWritePolicy, u"wr"_s, u"%1, запись"_s.arg(what), notes);
    return parts.join(u' ');
}

// The meta on a setting's line, if any. A version 0 or 1 file has no flag for a given meta, and
// its line carries the stored meta. From version 2 on the phone flags a meta given on the line
// (kMetaIndividual) and gives a setting whose line has none the inherited meta: a flagged meta is
// written without the flag (with it while kMetaClean is set too, since the phone's converter
// takes a clean meta without the flag as not given), an unflagged one is left out where the phone
// inherits the same, and written with a note where it would not.
std::optional<std::uint32_t> MetaOnLine(const AnyRepositoryFile& file, const Setting& setting, const QString& key,
                                        QStringList& notes)
{
    if (file.version < kFirstVersionWithGivenFlags)
        return setting.iMeta;
    if ((setting.iMeta & kMetaIndividual) != 0)
        return (setting.iMeta & kMetaClean) != 0 ? setting.iMeta : setting.iMeta & ~kMetaIndividual;
    if (MetaIsInherited(file, setting))
        return std::nullopt;
    notes << u"# %1: метаданные %2 не заданы для настройки, но из [defaultMeta] телефон вывел бы %3; записаны на "
             "строке, и телефон сочтёт их заданными"_s.arg(key, PrefixedHex(setting.iMeta),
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

} // namespace

QString RepositoryText(const AnyRepositoryFile& file)
{
    const bool givenFlags = file.version >= kFirstVersionWithGivenFlags;
    QStringList notes;
    QStringList body;

    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType == kProtectedKeyspace)
        body << u"protected"_s;
    if (file.owner != 0)
        body << u"[owner]"_s << PrefixedHex(file.owner);
    if (file.timeStamp != 0)
        body << u"[timestamp]"_s << QString::number(file.timeStamp);

    body << u"[defaultMeta]"_s << PrefixedHex(file.defaultMeta);
    for (const RangeMeta& range : file.rangeMeta) {
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 метаданных записан двумя строками"_s.arg(
                RangeName(range.iLowKey, range.iHighKey, range.iKeyMask));
        for (const QString& form : forms)
            body << form + u' ' + PrefixedHex(range.iMeta);
    }

    // A default policy the text leaves out is always fail; a single policy's left out one is the
    // default policy as the phone holds it.
    body << u"[platsec]"_s;
    const QString defaultName = u"политика по умолчанию"_s;
    const QString defaults = givenFlags
                                 ? PoliciesAsGiven({0, file.defaultPolicyHighKey, file.defaultPolicyKeyMask,
                                                    file.defaultReadPolicy, file.defaultWritePolicy},
                                                   AlwaysFailPolicy(), AlwaysFailPolicy(), false, defaultName, notes)
                                 : Policies(file.defaultReadPolicy, file.defaultWritePolicy, defaultName, notes);
    if (!defaults.isEmpty())
        body << defaults;
    const QByteArray defaultRead = HeldPolicy(file.defaultReadPolicy);
    const QByteArray defaultWrite = HeldPolicy(file.defaultWritePolicy);
    for (const AccessPolicy& range : file.rangePolicies) {
        const QString name = RangeName(range.iLowKey, range.iHighKey, range.iKeyMask);
        const QStringList forms = Ranges(range.iLowKey, range.iHighKey, range.iKeyMask);
        if (forms.size() > 1)
            notes << u"# %1 политик записан двумя строками"_s.arg(name);
        const QString policies = Policies(range.iReadPolicy, range.iWritePolicy, name, notes);
        for (const QString& form : forms)
            body << form + u' ' + policies;
    }

    // The phone takes the first single policy that names a key.
    QHash<std::uint32_t, qsizetype> singleByKey;
    for (qsizetype i = file.singlePolicies.size() - 1; i >= 0; --i)
        singleByKey.insert(file.singlePolicies[i].iLowKey, i);
    QSet<qsizetype> usedSingles;

    body << u"[Main]"_s;
    for (const Setting& setting : file.settings) {
        const QString key = PrefixedHex(setting.iKey);
        if (const auto* r = std::get_if<double>(&setting.iValue); r && !std::isfinite(*r)) {
            notes << u"# %1: вещественное значение %2 (%3) не имеет записи в тексте, настройка пропущена"_s.arg(
                key, QString::number(*r),
                PrefixedHex(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(*r) >> 32)));
            continue;
        }
        if (const auto* r = std::get_if<double>(&setting.iValue); r && *r == 0 && std::signbit(*r))
            notes << u"# %1: вещественное значение -0 записано как 0: телефон читает любой ноль как +0"_s.arg(key);
        QString line = key + u' ' + TypeAndValue(setting.iValue);
        if (const std::optional<std::uint32_t> meta = MetaOnLine(file, setting, key, notes))
            line += u' ' + PrefixedHex(*meta);
        if (const auto found = singleByKey.constFind(setting.iKey); found != singleByKey.cend()) {
            usedSingles.insert(*found);
            const AccessPolicy& single = file.singlePolicies[*found];
            const QString name = u"ключ "_s + key;
            QString policies;
            if (!givenFlags) {
                policies = Policies(single.iReadPolicy, single.iWritePolicy, name, notes);
            } else {
                // A single policy with neither flag and the default packages comes from a line
                // without policies; the text makes no single policy of such a line, which is the
                // same unless a range policy covers the key: then both are written to keep it.
                const bool leftOut = single.iHighKey == 0 && single.iKeyMask == 0 &&
                                     HeldPolicy(single.iReadPolicy) == defaultRead &&
                                     HeldPolicy(single.iWritePolicy) == defaultWrite;
                if (leftOut && !RangePolicyCovers(file, setting.iKey))
                    notes << u"# Одиночная политика ключа %1 без признаков заданных политик не имеет записи в "
                             "тексте: телефон применит к ключу те же политики по умолчанию"_s.arg(key);
                else
                    policies = PoliciesAsGiven(single, defaultRead, defaultWrite, leftOut, name, notes);
            }
            if (!policies.isEmpty())
                line += u' ' + policies;
        }
        body << line;
    }

    for (qsizetype i = 0; i < file.singlePolicies.size(); ++i) {
        const AccessPolicy& single = file.singlePolicies[i];
        if (!givenFlags && (single.iHighKey != 0 || single.iKeyMask != 0))
            notes << u"# Одиночная политика ключа %1 хранит признаки %2 и %3"_s.arg(
                PrefixedHex(single.iLowKey), PrefixedHex(single.iHighKey), PrefixedHex(single.iKeyMask));
        if (!usedSingles.contains(i)) {
            // A later single policy of a key the phone already has one for is a duplicate, whether
            // or not the key has a setting; the text can carry only the first.
            const bool duplicate = singleByKey.value(single.iLowKey) != i;
            QStringList ignored;
            notes << (duplicate ? u"# Одиночная политика ключа %1 повторена, телефон берёт первую, эта пропущена: %2"_s
                                : u"# Одиночная политика ключа %1 без настройки: %2"_s)
                         .arg(PrefixedHex(single.iLowKey), Policies(single.iReadPolicy, single.iWritePolicy,
                                                                    u"ключ "_s + PrefixedHex(single.iLowKey), ignored));
            notes << ignored;
        }
    }

    QStringList head{u"cenrep"_s, u"version 1"_s};
    head << u"# Репозиторий %1, формат версии %2"_s.arg(PrefixedHex(file.repositoryUid)).arg(file.version);
    if (file.uids[1] != 0 || file.uids[2] != 0x10202BE9 || file.streamPosition != 20)
        head << u"# Заголовок файла: UID %1 %2 %3, данные со смещения %4"_s
                    .arg(PrefixedHex(file.uids[0]), PrefixedHex(file.uids[1]), PrefixedHex(file.uids[2]))
                    .arg(file.streamPosition);
    if (file.version >= kFirstVersionWithKeyspaceType && file.keyspaceType != 0 &&
        file.keyspaceType != kProtectedKeyspace)
        head << u"# Тип пространства ключей %1 не имеет записи в тексте"_s.arg(file.keyspaceType);
    if (!file.deletedSettings.isEmpty()) {
        QStringList keys;
        for (const std::uint32_t key : file.deletedSettings)
            keys << PrefixedHex(key);
        head << u"# Удалённые настройки: "_s + keys.join(u' ');
    }
    return (head + notes + body).join(u'\n') + u'\n';
}

QString DumpRepositoryFile(const QString& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw CannotOpenFileError(path, reason);
    if (file.size() > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(file.size())));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    return DumpRepositoryBytes(bytes, path);
}

QString DumpRepositoryBytes(QByteArrayView bytes, const QString& path)
{
    if (bytes.size() > kMaxFileBytes)
        throw Error(u"Файл репозитория «%1» слишком велик: %2 байт."_s.arg(path, QString::number(bytes.size())));
    AnyRepositoryFile decoded;
    try {
        decoded = ReadAnyRepositoryFile(bytes);
    } catch (const Error& e) {
        static const QString prefix = u"Файл репозитория повреждён: "_s;
        const QString& message = e.Message();
        if (!message.startsWith(prefix))
            throw;
        throw Error(u"Файл репозитория «%1» повреждён: %2"_s.arg(path, message.mid(prefix.size())));
    }
    return RepositoryText(decoded);
}

} // namespace zentri
