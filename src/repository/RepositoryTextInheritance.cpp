// The inherited metadata and policies of a text repository source, and the policy the phone holds.
#include "RepositoryTextInheritance.h"

#include <algorithm>

namespace zentri {
namespace {

constexpr char kFailType = 0;
constexpr char kPassType = 1;
constexpr char kThreeCapabilitiesType = 2;
constexpr char kLastType = 5; // vendor ID and three capabilities
constexpr auto kNone = static_cast<char>(0xFF);

bool InRange(std::uint32_t low, std::uint32_t high, std::uint32_t mask, std::uint32_t key)
{
    return (low <= key && key <= high) || (mask != 0 && (key & mask) == low);
}

bool AllNone(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == kNone; });
}

// The phone's check of a policy it is given: pass and fail carry no capability and no ID, three
// capabilities no ID; the types past vendor ID are unknown.
bool IsValidPolicy(QByteArrayView package)
{
    if (package.size() != 8)
        return false;
    const char type = package[0];
    if (type == kFailType || type == kPassType)
        return AllNone(package.sliced(1));
    if (type == kThreeCapabilitiesType)
        return AllNone(package.sliced(4));
    return type > kThreeCapabilitiesType && type <= kLastType;
}

} // namespace

namespace {

// The meta of the last range covering the key, else the default meta.
template <typename Ranges>
std::uint32_t LastCoveringMeta(const Ranges& ranges, std::uint32_t defaultMeta, std::uint32_t key)
{
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range)
        if (InRange(range->iLowKey, range->iHighKey, range->iKeyMask, key))
            return range->iMeta;
    return defaultMeta;
}

} // namespace

QByteArrayView AlwaysFailPolicy()
{
    static constexpr char kFail[] = {kFailType, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    return QByteArrayView(kFail, sizeof kFail);
}

QByteArrayView HeldPolicy(QByteArrayView package)
{
    return IsValidPolicy(package) ? package : AlwaysFailPolicy();
}

std::uint32_t InheritedMeta(const AnyRepositoryFileView& file, std::uint32_t key)
{
    return LastCoveringMeta(file.rangeMeta, file.defaultMeta, key);
}

std::uint32_t InheritedMeta(const AnyRepositoryFile& file, std::uint32_t key)
{
    return LastCoveringMeta(file.rangeMeta, file.defaultMeta, key);
}

bool MetaIsInherited(const AnyRepositoryFileView& file, const SettingView& setting)
{
    const std::uint32_t stored = setting.iMeta & ~kMetaTypeBits;
    // A line without meta is not given, whatever bit the inherited meta carries.
    const std::uint32_t inherited = InheritedMeta(file, setting.iKey) & ~kMetaTypeBits & ~kMetaIndividual;
    return stored == inherited;
}

bool RangePolicyCovers(const AnyRepositoryFileView& file, std::uint32_t key)
{
    return std::any_of(file.rangePolicies.cbegin(), file.rangePolicies.cend(), [key](const AccessPolicyView& range) {
        return InRange(range.iLowKey, range.iHighKey, range.iKeyMask, key);
    });
}

} // namespace zentri
