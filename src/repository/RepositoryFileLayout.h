// The fixed parts of the binary Central Repository file: store UIDs, the always-pass policy,
// setting type bytes, the records before the settings with their sizes, and how tweak entries
// map to setting keys.
#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <array>
#include <cstdint>

namespace zentri::repository_file {

// Header of the direct file store holding one repository stream, persistence format version 1.
inline constexpr std::uint32_t kDirectFileStoreUid = 0x10000037;
inline constexpr std::uint32_t kCentralRepositoryUid = 0x10202BE9;
// Checked-UID checksum of (kDirectFileStoreUid, 0, kCentralRepositoryUid); constant since they are.
inline constexpr std::uint32_t kUidChecksum = 0xCC776985;
inline constexpr std::uint32_t kStreamPosition = 20;
inline constexpr std::uint8_t kFormatVersion = 1;
inline constexpr std::uint32_t kOwnerUid = 0xE9066A16;

// The store's header is its three UIDs, their checksum and the stream position; the repository
// stream starts right behind it with the format version, the repository UID and the owner UID.
inline constexpr int kStoreHeaderSize = 4 * 4 + 4;
static_assert(kStoreHeaderSize == kStreamPosition);
inline constexpr int kRepositoryUidOffset = kStoreHeaderSize + 1;
inline constexpr int kHeaderSize = kRepositoryUidOffset + 4 + 4; // up to and including the owner UID
// Each count in front of a section (single policies, range policies, settings, deleted settings).
inline constexpr int kCountSize = 4;

// A security policy of type 1 (always pass) with no capabilities, stored behind the 8-bit
// descriptor header 0x22 (eight bytes) wherever the file holds a policy.
inline constexpr std::uint8_t kPolicyDescriptorHeader = 0x22;
inline constexpr std::array<std::uint8_t, 8> kAlwaysPassPolicy{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr int kPolicySize = 1 + 8;
inline constexpr int kAccessPolicyRecordSize = 4 + 4 + 4 + 2 * kPolicySize;
// What follows the single policies: the range policy count (none) and the default read and write policies.
inline constexpr int kPolicyTailSize = kCountSize + 2 * kPolicySize;
inline constexpr int kDefaultMetadataSize = 16; // metadata, range metadata count, time stamp
// From the end of the single policies to the first setting.
inline constexpr int kBeforeSettingsSize = kPolicyTailSize + kDefaultMetadataSize + kCountSize;

inline constexpr std::uint8_t kSettingInt = 0;
inline constexpr std::uint8_t kSettingReal = 1;
inline constexpr std::uint8_t kSettingString = 2;
inline constexpr int kSettingHeaderSize = 4 + 4 + 1; // key, metadata, type
// The shortest setting: its header and one byte of value (the length prefix of an empty string).
inline constexpr int kLeastSettingSize = kSettingHeaderSize + 1;

// Key 1 holds the number of entries; entry n (from 1) owns keys 100n .. 100n+99: its nine fields
// at 100n+0..8, then choice j (from 1) as a label at 100n+7+2j and a value at 100n+8+2j.
inline constexpr std::int32_t kEntryCountKey = 1;
inline constexpr std::int32_t kEntryKeyStep = 100;
inline constexpr int kEntryFieldCount = 9;

// The longest string setting the phone's repository loads, in UTF-16 code units.
inline constexpr int kMaxStringLength = 1024;
// The longest the length prefix can describe (two bytes holding 16L + 5).
inline constexpr int kMaxPrefixedLength = 4095;

// A read policy and a write policy that both always pass, as every key of the file has them.
inline void WriteAlwaysPassPolicies(ByteWriter& out)
{
    static constexpr std::array<char, 2 * kPolicySize> kBoth = [] {
        std::array<char, 2 * kPolicySize> both{};
        for (int p = 0; p < 2; ++p) {
            both[static_cast<std::size_t>(p * kPolicySize)] = static_cast<char>(kPolicyDescriptorHeader);
            for (std::size_t i = 0; i < kAlwaysPassPolicy.size(); ++i)
                both[static_cast<std::size_t>(p * kPolicySize) + 1 + i] = static_cast<char>(kAlwaysPassPolicy[i]);
        }
        return both;
    }();
    out.Bytes(QByteArrayView(kBoth.data(), kBoth.size()));
}

// The file's first kHeaderSize bytes: the store's header, then the repository stream's.
struct RepositoryHeader
{
    std::uint32_t iStoreUid = kDirectFileStoreUid;
    std::uint32_t iSecondUid = 0;
    std::uint32_t iRepositoryTypeUid = kCentralRepositoryUid;
    std::uint32_t iUidChecksum = kUidChecksum;
    std::uint32_t iStreamPosition = kStreamPosition;
    std::uint8_t iFormatVersion = kFormatVersion;
    std::uint32_t iRepositoryUid = 0;
    std::uint32_t iOwnerUid = kOwnerUid;

    void Write(ByteWriter& out) const
    {
        out.U32(iStoreUid);
        out.U32(iSecondUid);
        out.U32(iRepositoryTypeUid);
        out.U32(iUidChecksum);
        out.U32(iStreamPosition);
        out.U8(iFormatVersion);
        out.U32(iRepositoryUid);
        out.U32(iOwnerUid);
    }
    // Takes the fields as they are, checking none; false when the bytes run out.
    bool Read(ByteReader& in)
    {
        iStoreUid = in.U32();
        iSecondUid = in.U32();
        iRepositoryTypeUid = in.U32();
        iUidChecksum = in.U32();
        iStreamPosition = in.U32();
        iFormatVersion = in.U8();
        iRepositoryUid = in.U32();
        iOwnerUid = in.U32();
        return in.Ok();
    }
};

// The access policy record of one key (kAccessPolicyRecordSize bytes): the key, no high key or
// mask, and the always-pass read and write policies.
struct SinglePolicy
{
    std::int32_t iKey = 0;
    std::uint32_t iHighKey = 0;
    std::uint32_t iKeyMask = 0;

    void Write(ByteWriter& out) const
    {
        out.I32(iKey);
        out.U32(iHighKey);
        out.U32(iKeyMask);
        WriteAlwaysPassPolicies(out);
    }
};

// The rest of the policy section (kPolicyTailSize bytes): no range policies, and the always-pass
// default read and write policies.
struct PolicyTail
{
    std::uint32_t iRangePolicyCount = 0;

    void Write(ByteWriter& out) const
    {
        out.U32(iRangePolicyCount);
        WriteAlwaysPassPolicies(out);
    }
};

// What stands in front of every setting's value (kSettingHeaderSize bytes).
struct SettingHeader
{
    std::int32_t iKey = 0;
    std::uint32_t iMetadata = 0;
    std::uint8_t iType = kSettingInt;

    void Write(ByteWriter& out) const
    {
        out.I32(iKey);
        out.U32(iMetadata);
        out.U8(iType);
    }
    // False when the bytes run out.
    bool Read(ByteReader& in)
    {
        iKey = in.I32();
        iMetadata = in.U32();
        iType = in.U8();
        return in.Ok();
    }
};

} // namespace zentri::repository_file
