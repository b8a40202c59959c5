// The CRC-32 of ZIP archives, as zlib's crc32 computes it.
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace zentri {

// The CRC-32 of the bytes following bytes whose CRC-32 is crc (0 for none).
std::uint32_t Crc32(std::uint32_t crc, QByteArrayView bytes);

inline std::uint32_t Crc32(QByteArrayView bytes)
{
    return Crc32(0, bytes);
}

} // namespace zentri
