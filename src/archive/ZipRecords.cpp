// Writing and reading the ZIP records field by field, little-endian.
#include "ZipRecords.h"

namespace zentri::zip {

// Writes only the fixed 30 bytes (signature 4, five 16-bit fields 10, CRC and two sizes 12, two
// lengths 4), matching kLocalHeaderSize; the name and extra bytes that nameLength and extraLength
// count are not written here.
void LocalHeader::Write(ByteWriter& out) const
{
    out.U32(kLocalHeaderSignature);
    out.U16(versionNeeded);
    out.U16(flags);
    out.U16(method);
    out.U16(time);
    out.U16(date);
    out.U32(crc);
    out.U32(compressedSize);
    out.U32(uncompressedSize);
    out.U16(nameLength);
    out.U16(extraLength);
}

bool LocalHeader::Read(ByteReader& in)
{
    // The signature is only compared here, and every field is still read. The reader always ends
    // past the whole record, or at the end of short input, and both checks are combined in the
    // return.
    const bool signature = in.U32() == kLocalHeaderSignature;
    versionNeeded = in.U16();
    flags = in.U16();
    method = in.U16();
    time = in.U16();
    date = in.U16();
    crc = in.U32();
    compressedSize = in.U32();
    uncompressedSize = in.U32();
    nameLength = in.U16();
    extraLength = in.U16();
    // Ok() is false once any read ran short, including reads made before this record, since
    // ByteReader's failure stays set.
    return signature && in.Ok();
}

// Fixed 46 bytes (4 + 12 + 12 + 10 + 8), matching kCentralRecordSize; the name, extra and comment
// bytes are not written here.
void CentralRecord::Write(ByteWriter& out) const
{
    out.U32(kCentralRecordSignature);
    out.U16(versionMadeBy);
    out.U16(versionNeeded);
    out.U16(flags);
    out.U16(method);
    out.U16(time);
    out.U16(date);
    out.U32(crc);
    out.U32(compressedSize);
    out.U32(uncompressedSize);
    out.U16(nameLength);
    out.U16(extraLength);
    out.U16(commentLength);
    out.U16(diskNumberStart);
    out.U16(internalAttributes);
    out.U32(externalAttributes);
    out.U32(localHeaderOffset);
}

bool CentralRecord::Read(ByteReader& in)
{
    const bool signature = in.U32() == kCentralRecordSignature;
    versionMadeBy = in.U16();
    versionNeeded = in.U16();
    flags = in.U16();
    method = in.U16();
    time = in.U16();
    date = in.U16();
    crc = in.U32();
    compressedSize = in.U32();
    uncompressedSize = in.U32();
    nameLength = in.U16();
    extraLength = in.U16();
    commentLength = in.U16();
    diskNumberStart = in.U16();
    internalAttributes = in.U16();
    externalAttributes = in.U32();
    localHeaderOffset = in.U32();
    return signature && in.Ok();
}

// Fixed 22 bytes (4 + 8 + 8 + 2), matching kEndRecordSize; the comment that commentLength counts
// is not written here.
void EndRecord::Write(ByteWriter& out) const
{
    out.U32(kEndRecordSignature);
    out.U16(diskNumber);
    out.U16(centralDirectoryDisk);
    out.U16(entriesOnDisk);
    out.U16(totalEntries);
    out.U32(centralDirectorySize);
    out.U32(centralDirectoryOffset);
    out.U16(commentLength);
}

bool EndRecord::Read(ByteReader& in)
{
    const bool signature = in.U32() == kEndRecordSignature;
    diskNumber = in.U16();
    centralDirectoryDisk = in.U16();
    entriesOnDisk = in.U16();
    totalEntries = in.U16();
    centralDirectorySize = in.U32();
    centralDirectoryOffset = in.U32();
    commentLength = in.U16();
    return signature && in.Ok();
}

bool LocalHeaderAgrees(const LocalHeader& local, const CentralRecord& central)
{
    // Flags must match bit for bit, so a header differing only in kFlagUtf8Name does not agree.
    if (local.method != central.method || local.flags != central.flags)
        return false;
    // The deferred case needs the descriptor flag and all three values at zero. For example, flags
    // 0x0008 with CRC 0 and both sizes 0 agrees with any central CRC and sizes, but with the same
    // flag and a CRC of 5 all three must match.
    const bool deferred = (local.flags & kFlagDataDescriptor) && local.crc == 0 && local.compressedSize == 0 &&
                          local.uncompressedSize == 0;
    return deferred || (local.crc == central.crc && local.compressedSize == central.compressedSize &&
                        local.uncompressedSize == central.uncompressedSize);
}

} // namespace zentri::zip
