// Security policies as a text repository source writes them: capabilities by name, SID policies,
// the policies a line of a version 2 or later file gives, and the texts of many lines' policies.
#include "RepositoryTextPolicies.h"

#include "RepositoryTextInheritance.h"
#include "base/HexText.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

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

} // namespace

QStringView CapabilityName(std::uint8_t number)
{
    return number < kCapabilityNames.size() ? QStringView(kCapabilityNames[number]) : QStringView();
}

// The binary form: hexadecimal digit pairs, "-" when empty.
QString BinaryValue(QByteArrayView bytes)
{
    return bytes.isEmpty() ? u"-"_s : HexBytes(bytes);
}

// The names of the capabilities a package demands. The phone checks only the numbers it knows
// and ignores the others, so those are gathered in `unknown` instead.
namespace {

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

} // namespace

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
    const auto byte = [package](qsizetype i) { return std::uint32_t{static_cast<std::uint8_t>(package[i])}; };
    const std::uint32_t id = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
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

QString Policies(QByteArrayView read, QByteArrayView write, const QString& what, QStringList& notes)
{
    return PolicyText(read, u"rd"_s, u"%1, чтение"_s.arg(what), notes) + u' ' +
           PolicyText(write, u"wr"_s, u"%1, запись"_s.arg(what), notes);
}

GivenPolicies PoliciesToGive(const AccessPolicyView& policy, QByteArrayView inheritedRead,
                             QByteArrayView inheritedWrite, bool forced, const std::function<QString()>& what,
                             QStringList& notes)
{
    GivenPolicies given;
    given.read = forced || policy.iHighKey != 0 || HeldPolicy(policy.iReadPolicy) != inheritedRead;
    given.write = forced || policy.iKeyMask != 0 || HeldPolicy(policy.iWritePolicy) != inheritedWrite;
    if (policy.iHighKey != (given.read ? 1u : 0u) || policy.iKeyMask != (given.write ? 1u : 0u))
        notes << u"# %1: признаки заданных политик чтения и записи %2 и %3, из текста телефон поставит %4 и %5"_s.arg(
            what(), PrefixedHex(policy.iHighKey), PrefixedHex(policy.iKeyMask), PrefixedHex(given.read ? 1 : 0),
            PrefixedHex(given.write ? 1 : 0));
    return given;
}

int PolicyTexts::Find(QByteArrayView package, bool write, const std::function<QString()>& what, QStringList& notes)
{
    const QString direction = write ? u"wr"_s : u"rd"_s;
    const auto named = [&] { return what() + (write ? u", запись"_s : u", чтение"_s); };
    const int side = write ? 1 : 0;
    Known found;
    if (m_lastIndex[side] >= 0 && m_lastPackage[side] == package) {
        found = {m_lastIndex[side], m_lastNoted[side]};
    } else if (const auto known = m_known[side].constFind(QByteArray::fromRawData(package.data(), package.size()));
               known != m_known[side].cend()) {
        found = *known;
    } else {
        QStringList made;
        const QString text = PolicyText(package, direction, named(), made);
        m_texts.append(text.toUtf8());
        found = {static_cast<int>(m_texts.size() - 1), !made.isEmpty()};
        m_known[side].insert(package.toByteArray(), found);
        notes << made;
        found.noted = false; // its notes are made
        m_lastNoted[side] = !made.isEmpty();
        m_lastPackage[side] = package;
        m_lastIndex[side] = found.index;
        return found.index;
    }
    if (found.noted) // the same text, its notes named again for this line
        PolicyText(package, direction, named(), notes);
    m_lastPackage[side] = package;
    m_lastIndex[side] = found.index;
    m_lastNoted[side] = found.noted;
    return found.index;
}

} // namespace zentri
