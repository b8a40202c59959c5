// The CRC-32 of ZIP archives: zlib's, or on processors with carry-less multiplication the same CRC
// folded 64 bytes a step, several times as fast for the megabytes of a large repository file.
#include "Crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#define ZENTRI_FOLDED_CRC 1
#endif

namespace zentri {
namespace {

std::uint32_t ZlibCrc32(std::uint32_t crc, const unsigned char* data, std::size_t size)
{
    return static_cast<std::uint32_t>(crc32_z(crc, data, static_cast<z_size_t>(size)));
}

#ifdef ZENTRI_FOLDED_CRC

// Below this the folding does not pay for itself.
constexpr std::size_t kFoldedMinimum = 256;

// x times x^n modulo the CRC's polynomial, in the bit-reflected form of the CRC: the low half of x
// times `k`'s low half, xored with the high half of x times `k`'s high half.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Four lanes of 16 bytes are carried 64 bytes ahead at each step (x^(512±32) mod P), then folded
// into one (x^(128±32) mod P), and each remaining 16 bytes likewise. What is left is a 16-byte
// value with the same remainder as everything before it, given to zlib with the bytes behind it.
__attribute__((target("pclmul,sse2"))) std::uint32_t FoldedCrc32(std::uint32_t crc, const unsigned char* data,
                                                                 std::size_t size)
{
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    __m128i x1 = Load(data + 16);
    __m128i x2 = Load(data + 32);
    __m128i x3 = Load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x0 = _mm_xor_si128(Fold(x0, by64), Load(data));
        x1 = _mm_xor_si128(Fold(x1, by64), Load(data + 16));
        x2 = _mm_xor_si128(Fold(x2, by64), Load(data + 32));
        x3 = _mm_xor_si128(Fold(x3, by64), Load(data + 48));
    }
    __m128i x = _mm_xor_si128(Fold(x0, by16), x1);
    x = _mm_xor_si128(Fold(x, by16), x2);
    x = _mm_xor_si128(Fold(x, by16), x3);
    for (; size >= 16; data += 16, size -= 16)
        x = _mm_xor_si128(Fold(x, by16), Load(data));
    alignas(16) unsigned char rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), x);
    // zlib starts from the complement of the CRC it is given: ~0 starts from nothing.
    return ZlibCrc32(ZlibCrc32(0xFFFFFFFFU, rest, sizeof rest), data, size);
}

bool CanFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return can;
}

#endif

} // namespace

std::uint32_t Crc32(std::uint32_t crc, QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<std::size_t>(bytes.size());
#ifdef ZENTRI_FOLDED_CRC
    if (size >= kFoldedMinimum && CanFold())
        return FoldedCrc32(crc, data, size);
#endif
    return ZlibCrc32(crc, data, size);
}

} // namespace zentri
