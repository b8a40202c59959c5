// Appends little-endian fields to a byte buffer, or fills a fixed region with them: the one way
// binary records are written.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtEndian>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zentri {

// Each field goes in with one step and one copy, never a byte at a time: writing files of
// megabytes is bound by the number of steps. A writer over a region (a record composed on the
// stack, or bytes set aside for a run of fixed-size records) costs no call at all per field.
class ByteWriter
{
public:
    // Appends behind what the buffer already holds.
    explicit ByteWriter(QByteArray& out) : m_out(&out), m_start(out.size()) {}
    // Fills the size bytes from data in place. A field that does not fit is dropped and sets a
    // failure that stays set, as ByteReader's reads do, so nothing is written past the region.
    ByteWriter(char* data, qsizetype size) : m_begin(data), m_cursor(data), m_limit(data + size) {}
    template <std::size_t N> explicit ByteWriter(std::array<char, N>& region) : ByteWriter(region.data(), N) {}

    // Whether every field fitted; always so for a buffer, which grows.
    bool Ok() const { return m_ok; }
    // The bytes a region has left; a buffer grows and is never short of room.
    qsizetype Left() const { return m_out ? std::numeric_limits<qsizetype>::max() : m_limit - m_cursor; }
    // What this writer has written so far.
    QByteArrayView Written() const
    {
        if (m_out)
            return QByteArrayView(*m_out).sliced(m_start);
        return QByteArrayView(m_begin, m_cursor - m_begin);
    }

    void U8(std::uint8_t v)
    {
        if (char* at = Grow(1))
            *at = static_cast<char>(v);
    }
    void U16(std::uint16_t v) { Little(v); }
    void U32(std::uint32_t v) { Little(v); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v) { Little(v); }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Bytes(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return;
        if (char* at = Grow(bytes.size()))
            std::memcpy(at, bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    void Zeros(qsizetype count)
    {
        if (count <= 0)
            return;
        if (char* at = Grow(count))
            std::memset(at, 0, static_cast<std::size_t>(count));
    }
    // Sets the next count bytes aside and gives a writer over them, for a run of records filled
    // apart from the rest. A buffer's writer must not grow while it is in use: that moves the bytes.
    ByteWriter Place(qsizetype count)
    {
        if (char* at = Grow(count))
            return ByteWriter(at, count);
        return ByteWriter(nullptr, 0);
    }
    // The text's UTF-16 code units, each little-endian, in one copy.
    void Utf16(QStringView text)
    {
        if (text.isEmpty())
            return;
        if (char* at = Grow(2 * text.size()))
            qToLittleEndian<char16_t>(text.utf16(), text.size(), at);
    }

private:
    template <typename T> void Little(T v)
    {
        if (char* at = Grow(sizeof v))
            qToLittleEndian(v, at);
    }
    // Where the next count bytes go, for the caller to fill; null when a region has no room.
    char* Grow(qsizetype count)
    {
        if (m_out) {
            const qsizetype at = m_out->size();
            m_out->resize(at + count);
            return m_out->data() + at;
        }
        if (count > m_limit - m_cursor) {
            // No room is left after a failure, so nothing is written behind a dropped field.
            m_ok = false;
            m_limit = m_cursor;
            return nullptr;
        }
        char* at = m_cursor;
        m_cursor += count;
        return at;
    }

    QByteArray* m_out = nullptr;
    qsizetype m_start = 0;
    char* m_begin = nullptr;
    char* m_cursor = nullptr;
    char* m_limit = nullptr;
    bool m_ok = true;
};

} // namespace zentri
