// Appends little-endian fields to a byte buffer: the one way binary records are written.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <bit>
#include <cstdint>

namespace zentri {

class ByteWriter
{
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}

    void U8(std::uint8_t v) { m_out.append(static_cast<char>(v)); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Bytes(QByteArrayView bytes) { m_out.append(bytes); }
    void Zeros(qsizetype count) { m_out.append(count, '\0'); }

private:
    QByteArray& m_out;
};

} // namespace zentri
