// A bounds-checked little-endian cursor over bytes from outside. A read that does not fit never
// touches memory beyond the view: it yields zeros and sets a failure that stays set, so a
// reader checks Ok() once per record instead of guarding every field.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <bit>
#include <cstdint>

namespace zentri {

class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes) : m_bytes(bytes) {}
    // A view over a temporary would read freed bytes once the statement ends.
    explicit ByteReader(QByteArray&&) = delete;

    bool Ok() const { return m_ok; }
    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_bytes.size() - m_pos; }

    std::uint8_t U8()
    {
        if (!Need(1))
            return 0;
        return static_cast<std::uint8_t>(m_bytes[m_pos++]);
    }
    std::uint16_t U16() { return Little<std::uint16_t>(); }
    std::uint32_t U32() { return Little<std::uint32_t>(); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() { return Little<std::uint64_t>(); }
    double F64() { return std::bit_cast<double>(U64()); }

    // The next count bytes, or an empty view (and the failure set) when fewer are left.
    QByteArrayView Bytes(qsizetype count)
    {
        if (!Need(count))
            return {};
        const QByteArrayView out = m_bytes.sliced(m_pos, count);
        m_pos += count;
        return out;
    }
    void Skip(qsizetype count) { Bytes(count); }

    // Moves to an absolute position; a position outside the bytes sets the failure.
    void Seek(qsizetype position)
    {
        if (position < 0 || position > m_bytes.size()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return;
        }
        m_pos = position;
    }

private:
    // A little-endian number, checked once for all its bytes.
    template <typename Number> Number Little()
    {
        if (!Need(static_cast<qsizetype>(sizeof(Number))))
            return 0;
        const Number v = qFromLittleEndian<Number>(m_bytes.data() + m_pos);
        m_pos += sizeof(Number);
        return v;
    }

    bool Need(qsizetype count)
    {
        if (!m_ok || count < 0 || count > Remaining()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return false;
        }
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace zentri
