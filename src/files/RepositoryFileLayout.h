// The fixed parts of the binary Central Repository file: store UIDs, the always-pass policy,
// setting type bytes, record sizes, and how tweak entries map to setting keys.
#pragma once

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
inline constexpr int kHeaderSize = 29; // up to and including the owner UID

// A security policy of type 1 (always pass) with no capabilities, stored behind the 8-bit
// descriptor header 0x22 (eight bytes) wherever the file holds a policy.
inline constexpr std::uint8_t kPolicyDescriptorHeader = 0x22;
inline constexpr std::array<std::uint8_t, 8> kAlwaysPassPolicy{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr int kPolicySize = 1 + 8;
inline constexpr int kAccessPolicyRecordSize = 4 + 4 + 4 + 2 * kPolicySize;
inline constexpr int kDefaultMetadataSize = 16; // metadata, range metadata count, time stamp

inline constexpr std::uint8_t kSettingInt = 0;
inline constexpr std::uint8_t kSettingReal = 1;
inline constexpr std::uint8_t kSettingString = 2;
inline constexpr int kSettingHeaderSize = 4 + 4 + 1; // key, metadata, type

// Key 1 holds the number of entries; entry n (from 1) owns keys 100n .. 100n+99: its nine fields
// at 100n+0..8, then choice j (from 1) as a label at 100n+7+2j and a value at 100n+8+2j.
inline constexpr std::int32_t kEntryCountKey = 1;
inline constexpr std::int32_t kEntryKeyStep = 100;
inline constexpr int kEntryFieldCount = 9;

// The longest string setting the phone's repository loads, in UTF-16 code units.
inline constexpr int kMaxStringLength = 1024;
// The longest the length prefix can describe (two bytes holding 16L + 5).
inline constexpr int kMaxPrefixedLength = 4095;

} // namespace zentri::repository_file
