// The ZIP records of a package, one struct per on-disk layout, with their fixed sizes and
// signatures, written through ByteWriter and read through ByteReader.
#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <QtGlobal>
#include <cstdint>

namespace zentri::zip {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralRecordSignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr std::uint32_t kDataDescriptorSignature = 0x08074B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr std::uint32_t kZip64EndRecordSignature = 0x06064B50;

inline constexpr int kLocalHeaderSize = 30;
inline constexpr int kCentralRecordSize = 46;
inline constexpr int kEndRecordSize = 22;
inline constexpr int kDataDescriptorSize = 16; // with its signature
inline constexpr int kZip64LocatorSize = 20;
inline constexpr int kZip64EndRecordSize = 56;

// The entry counts of the end record are 16 bits: without Zip64 a directory lists at most this many.
inline constexpr qsizetype kMaxEntries = 0xFFFF;

inline constexpr std::uint16_t kVersion20 = 20;
inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kFlagUtf8Name = 0x0800;
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;
inline constexpr std::uint16_t kMethodDeflate64 = 9;

// The Unicode name extra block: "NU", size, "NUCX", n, n UTF-16LE code units.
inline constexpr std::uint16_t kUnicodeNameId = 0x554E;
inline constexpr std::uint16_t kUnicodePathId = 0x7075;      // Info-ZIP's Unicode path field
inline constexpr std::uint32_t kUnicodeNameTag = 0x5843554E; // "NUCX"

// File attribute bits as the archive stores them in the external attributes.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrVolume = 0x08;
inline constexpr std::uint32_t kAttrFolder = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

struct LocalHeader
{
    std::uint16_t versionNeeded = kVersion20;
    std::uint16_t flags = 0;
    std::uint16_t method = kMethodStored;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;

    void Write(ByteWriter& out) const;
    // Each Read takes the whole record, signature included; false when the signature is
    // wrong or the bytes run out.
    bool Read(ByteReader& in);
};

struct CentralRecord
{
    std::uint16_t versionMadeBy = kVersion20;
    std::uint16_t versionNeeded = kVersion20;
    std::uint16_t flags = 0;
    std::uint16_t method = kMethodStored;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;

    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

struct EndRecord
{
    std::uint16_t diskNumber = 0;
    std::uint16_t centralDirectoryDisk = 0;
    std::uint16_t entriesOnDisk = 0;
    std::uint16_t totalEntries = 0;
    std::uint32_t centralDirectorySize = 0;
    std::uint32_t centralDirectoryOffset = 0;
    std::uint16_t commentLength = 0;

    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// Whether a local header describes the same entry as a central record: the same method, flags,
// CRC and sizes. With a data descriptor the local header may leave the CRC and sizes at 0.
bool LocalHeaderAgrees(const LocalHeader& local, const CentralRecord& central);

} // namespace zentri::zip
