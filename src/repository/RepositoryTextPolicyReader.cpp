// The security policies of a text repository source, read into stored packages.
#include "RepositoryTextPolicyReader.h"

#include "RepositoryTextInheritance.h"
#include "RepositoryTextPolicies.h"
#include "base/ByteWriter.h"
#include "base/HexText.h"

#include <QtEndian>
#include <array>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr std::uint8_t kNone = 0xFF;
constexpr std::uint8_t kFailType = 0;
constexpr std::uint8_t kPassType = 1;
constexpr std::uint8_t kSevenCapabilitiesType = 3;
constexpr std::uint8_t kSecureIdType = 4;
// The phone reads a word of at most this many characters as a capability name or policy word.
constexpr qsizetype kLongestCapabilityWord = 20;
// Letters of "sid_rd" and the like.
constexpr qsizetype kAccessWordLength = 6;
// The words, their lengths known without a search for their ends.
constexpr QByteArrayView kAlwaysPassWord = "alwayspass";
constexpr QByteArrayView kAlwaysFailWord = "alwaysfail";
constexpr QByteArrayView kReadCapabilities = "cap_rd";
constexpr QByteArrayView kWriteCapabilities = "cap_wr";
constexpr QByteArrayView kReadSecureId = "sid_rd";
constexpr QByteArrayView kWriteSecureId = "sid_wr";

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A package of the type with every other byte 0xFF.
constexpr PolicyPackage Package(std::uint8_t type)
{
    constexpr auto none = static_cast<char>(kNone);
    return {static_cast<char>(type), none, none, none, none, none, none, none};
}

// "alwayspass" or "alwaysfail" after an optional "=": its package, the cursor past it; else
// nothing, the cursor after the "=".
std::optional<PolicyPackage> PassOrFail(RepositoryTextCursor& cursor)
{
    cursor.SkipSpace();
    if (cursor.AtEnd())
        cursor.Fail(u"ожидалась политика: alwayspass, alwaysfail или возможности"_s);
    cursor.SkipEqualSign();
    const qsizetype start = cursor.Position();
    const QByteArrayView word = cursor.WordAsWritten();
    if (RepositoryTextCursor::IsWord(word, kAlwaysPassWord))
        return Package(kPassType);
    if (RepositoryTextCursor::IsWord(word, kAlwaysFailWord))
        return Package(kFailType);
    cursor.MoveTo(start);
    return std::nullopt;
}

std::uint8_t Capability(RepositoryTextCursor& cursor)
{
    cursor.SkipSpace();
    if (cursor.AtEnd())
        cursor.Fail(u"ожидалась возможность"_s);
    cursor.SkipEqualSign();
    const qsizetype start = cursor.Position();
    while (!cursor.AtEnd() && !cursor.PeekIsSpace() && cursor.Peek() != ',')
        cursor.Get();
    const QString word = RepositoryTextCursor::Units(cursor.Text().sliced(start, cursor.Position() - start));
    for (std::uint8_t number = 0; !CapabilityName(number).isEmpty(); ++number)
        if (word.size() <= kLongestCapabilityWord && word.compare(CapabilityName(number), Qt::CaseInsensitive) == 0)
            return number;
    cursor.Fail(start, u"неизвестная возможность «%1»"_s.arg(word));
}

// Up to `most` capabilities separated by commas, each slot left over 0xFF.
template <std::size_t most> std::array<std::uint8_t, most> Capabilities(RepositoryTextCursor& cursor)
{
    std::array<std::uint8_t, most> caps;
    caps.fill(kNone);
    caps[0] = Capability(cursor);
    cursor.SkipSpace();
    std::size_t count = 1;
    while (cursor.Peek() == ',') {
        if (count >= most)
            cursor.Fail(u"больше %1 возможностей в одной политике"_s.arg(most));
        cursor.Get();
        caps[count++] = Capability(cursor);
        cursor.SkipSpace();
    }
    return caps;
}

PolicyPackage SecureIdPolicy(std::uint32_t sid, const std::array<std::uint8_t, 3>& caps)
{
    PolicyPackage out;
    ByteWriter w(out);
    w.U8(kSecureIdType);
    for (const std::uint8_t cap : caps)
        w.U8(cap);
    w.U32(sid);
    return out;
}

// The policy at the cursor, past its whitespace, in any form.
std::optional<PolicyPackage> AnyPolicy(RepositoryTextCursor& cursor, bool write)
{
    const QStringView direction = write ? u"wr" : u"rd";
    const QByteArrayView capabilities = write ? kWriteCapabilities : kReadCapabilities;
    const qsizetype start = cursor.Position();
    const QByteArrayView access = cursor.WordBeforeEqualSignAsWritten(kAccessWordLength);
    cursor.SkipSpace();
    if (RepositoryTextCursor::IsWord(access, capabilities)) {
        if (std::optional<PolicyPackage> fixed = PassOrFail(cursor))
            return fixed;
        const auto caps = Capabilities<7>(cursor);
        PolicyPackage out{static_cast<char>(kSevenCapabilitiesType)};
        for (std::size_t i = 0; i < caps.size(); ++i)
            out[i + 1] = static_cast<char>(caps[i]);
        return out;
    }
    if (!RepositoryTextCursor::IsWord(access, write ? kWriteSecureId : kReadSecureId)) {
        cursor.MoveTo(start);
        return std::nullopt;
    }
    cursor.SkipEqualSign();
    const qsizetype sidAt = cursor.Position();
    const std::optional<std::uint32_t> sid = cursor.NumberAfterSpace();
    if (!sid)
        cursor.Fail(sidAt, u"ожидался SID после sid_%1"_s.arg(direction));
    cursor.SkipSpace();
    const qsizetype capsAt = cursor.Position();
    if (!RepositoryTextCursor::IsWord(cursor.WordBeforeEqualSignAsWritten(kAccessWordLength), capabilities)) {
        cursor.MoveTo(capsAt);
        return SecureIdPolicy(*sid, {kNone, kNone, kNone});
    }
    if (std::optional<PolicyPackage> fixed = PassOrFail(cursor))
        return fixed;
    return SecureIdPolicy(*sid, Capabilities<3>(cursor));
}

} // namespace

bool ReadPolicy(RepositoryTextCursor& cursor, bool write, PolicyPackage& package)
{
    cursor.SkipSpace();
    const qsizetype start = cursor.Position();
    if (cursor.AtEnd())
        return false;
    // The form most lines have ("cap_rd=alwayspass" and a blank or the end), taken at once: the
    // steps for any form make the same of it. The package goes out in one piece, for it is read
    // in one piece right after.
    const QByteArrayView text = cursor.Text().sliced(start);
    constexpr qsizetype kFixedLength = 6 + 1 + 10;
    if (text.size() >= kFixedLength && (text.size() == kFixedLength || IsAsciiSpace(text[kFixedLength])) &&
        RepositoryTextCursor::IsExactly(text.first(kAccessWordLength + 1), write ? "cap_wr=" : "cap_rd=")) {
        const QByteArrayView word = text.sliced(kAccessWordLength + 1, 10);
        const bool pass = RepositoryTextCursor::IsExactly(word, "alwayspass");
        if (pass || RepositoryTextCursor::IsExactly(word, "alwaysfail")) {
            cursor.MoveTo(start + kFixedLength);
            qToLittleEndian<quint64>(0xFFFFFFFFFFFFFF00ULL | (pass ? kPassType : kFailType), package.data());
            return true;
        }
    }
    const std::optional<PolicyPackage> any = AnyPolicy(cursor, write);
    if (!any)
        return false;
    package = *any;
    return true;
}

} // namespace zentri
