// What the phone's text reader fills in for what a line of a text repository source leaves out:
// the inherited metadata, the default policies, and the form in which the phone holds a policy.
#pragma once

#include "AnyRepositoryFileView.h"

#include <QByteArrayView>
#include <cstdint>

namespace zentri {

// Metadata bits with a meaning of their own from format version 2 on: the meta was given on the
// setting's line (0x40000000), the setting still holds the value it was loaded with (0x80000000).
// The phone keeps the bits 0x30000000 for the setting's type and drops them from any meta it reads.
inline constexpr std::uint32_t kMetaIndividual = 0x40000000;
inline constexpr std::uint32_t kMetaClean = 0x80000000;
inline constexpr std::uint32_t kMetaTypeBits = 0x30000000;
// The first format version whose setting metadata carries kMetaIndividual and whose single and
// default policies flag in their high key and mask whether their read and write policies were
// given; the first whose stream holds the keyspace type.
inline constexpr std::uint8_t kFirstVersionWithGivenFlags = 2;
inline constexpr std::uint8_t kFirstVersionWithKeyspaceType = 3;
// The keyspace type the text marks with the word "protected".
inline constexpr std::uint8_t kProtectedKeyspace = 1;

// The eight bytes of the policy the phone holds for a stored package: the package itself when it
// is eight bytes of a valid policy, else always fail (type 0, every other byte 0xFF), as the
// phone's policy falls back to when it refuses a package.
QByteArrayView HeldPolicy(QByteArrayView package);

// The always-fail package, which a default policy the text leaves out becomes.
QByteArrayView AlwaysFailPolicy();

// The metadata the phone gives a setting whose line has none: that of the last metadata range
// covering the key, else the default metadata.
std::uint32_t InheritedMeta(const AnyRepositoryFileView& file, std::uint32_t key);
std::uint32_t InheritedMeta(const AnyRepositoryFile& file, std::uint32_t key);

// Whether a line without meta reads back as this stored meta (of a setting not flagged
// kMetaIndividual): the inherited meta without kMetaIndividual, the type bits dropped on both
// sides. An inherited meta with kMetaClean (which the phone sets by where it loads the repository
// from) is not: the line then carries the meta, clean bit and all, which is read as not given.
bool MetaIsInherited(const AnyRepositoryFileView& file, const SettingView& setting);

// Whether a range policy covers the key: a low..high range or, with a mask, low == key & mask.
bool RangePolicyCovers(const AnyRepositoryFileView& file, std::uint32_t key);

} // namespace zentri
