// A binary repository file of any version read where it stands: its fields, with the policy
// packages and string values left as byte ranges of the file's own bytes.
#pragma once

#include "AnyRepositoryFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace zentri {

// An access policy record as AccessPolicy holds it, its packages where they stand.
struct AccessPolicyView
{
    std::uint32_t iLowKey = 0;
    std::uint32_t iHighKey = 0;
    std::uint32_t iKeyMask = 0;
    QByteArrayView iReadPolicy;
    QByteArrayView iWritePolicy;
};

// A setting as Setting holds it: an int or real value by its bits, a string value by its bytes,
// kept as UTF-16 text (Text: the bytes are its little-endian code units) or as 8-bit bytes
// (Bytes), chosen as Setting chooses between QString and QByteArray.
struct SettingView
{
    enum class Kind : std::uint8_t
    {
        Int,
        Real,
        Text,
        Bytes,
    };

    std::uint32_t iKey = 0;
    std::uint32_t iMeta = 0;
    Kind kind = Kind::Int;
    std::uint64_t number = 0; // Int: the value's 32 bits; Real: the double's bits
    QByteArrayView bytes;     // Text and Bytes

    std::int32_t Int() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(number)); }
    double Real() const { return std::bit_cast<double>(number); }
};

// The fields of AnyRepositoryFile, named alike.
struct AnyRepositoryFileView
{
    std::array<std::uint32_t, 3> uids{};
    std::uint32_t streamPosition = 0;
    std::uint8_t version = 0;
    std::uint32_t repositoryUid = 0;
    std::uint8_t keyspaceType = 0;
    std::uint32_t owner = 0;
    std::vector<AccessPolicyView> singlePolicies;
    std::vector<AccessPolicyView> rangePolicies;
    QByteArrayView defaultReadPolicy;
    QByteArrayView defaultWritePolicy;
    std::uint32_t defaultPolicyHighKey = 0;
    std::uint32_t defaultPolicyKeyMask = 0;
    std::uint32_t defaultMeta = 0;
    std::vector<RangeMeta> rangeMeta;
    std::int64_t timeStamp = 0;
    std::vector<SettingView> settings;
    std::vector<std::uint32_t> deletedSettings;
};

// Reads the file as ReadAnyRepositoryFile does, with the same judgement of damage and the same
// messages; the view refers to `bytes`, which must outlive it.
AnyRepositoryFileView ReadAnyRepositoryFileView(QByteArrayView bytes);

// The view of a decoded file. Its string values' bytes are made into `held` (UTF-16LE for a
// QString), the rest refers to `file`; both must outlive the view.
AnyRepositoryFileView ViewOfRepositoryFile(const AnyRepositoryFile& file, std::vector<QByteArray>& held);

} // namespace zentri
