// Reading a real value of the text the way the phone does, and writing a double so it reads back.
#include "RepositoryRealText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The phone reads a real of the text into a 64-bit integer of at most 19 significant digits
// and a power of ten, turns the integer into its extended format (a 64-bit mantissa with its top
// bit set, value = mantissa * 2^(exponent - 0x7FFF - 63)), multiplies it by powers of ten from
// tables (10^k, k = 1..31 and 32..992 in steps of 32, each rounded to 64 bits; a third table for
// 1024 and up no double needs), each product rounded to nearest even at 64 bits, and rounds the
// last product to a double, breaking a tie by the way the last product was rounded. The result
// can differ from the correctly rounded double by one unit in the last place.
struct Extended
{
    std::uint64_t mantissa;
    int exponent;
};

enum class Rounded
{
    Exact,
    Down,
    Up,
};

constexpr int kBias = 0x7FFF;
constexpr int kDoubleBias = 1023;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr int kMostDigits = 19; // significant digits the phone takes

// 10^k and 10^-k rounded to nearest 64-bit mantissas, for k = 1..31, then 32, 64, ..., 992.
constexpr std::array<Extended, 62> kTensUp{{
    {0xA000000000000000, 0x8002}, {0xC800000000000000, 0x8005}, {0xFA00000000000000, 0x8008},
    {0x9C40000000000000, 0x800C}, {0xC350000000000000, 0x800F}, {0xF424000000000000, 0x8012},
    {0x9896800000000000, 0x8016}, {0xBEBC200000000000, 0x8019}, {0xEE6B280000000000, 0x801C},
    {0x9502F90000000000, 0x8020}, {0xBA43B74000000000, 0x8023}, {0xE8D4A51000000000, 0x8026},
    {0x9184E72A00000000, 0x802A}, {0xB5E620F480000000, 0x802D}, {0xE35FA931A0000000, 0x8030},
    {0x8E1BC9BF04000000, 0x8034}, {0xB1A2BC2EC5000000, 0x8037}, {0xDE0B6B3A76400000, 0x803A},
    {0x8AC7230489E80000, 0x803E}, {0xAD78EBC5AC620000, 0x8041}, {0xD8D726B7177A8000, 0x8044},
    {0x878678326EAC9000, 0x8048}, {0xA968163F0A57B400, 0x804B}, {0xD3C21BCECCEDA100, 0x804E},
    {0x84595161401484A0, 0x8052}, {0xA56FA5B99019A5C8, 0x8055}, {0xCECB8F27F4200F3A, 0x8058},
    {0x813F3978F8940984, 0x805C}, {0xA18F07D736B90BE5, 0x805F}, {0xC9F2C9CD04674EDF, 0x8062},
    {0xFC6F7C4045812296, 0x8065}, {0x9DC5ADA82B70B59E, 0x8069}, {0xC2781F49FFCFA6D5, 0x80D3},
    {0xEFB3AB16C59B14A3, 0x813D}, {0x93BA47C980E98CE0, 0x81A8}, {0xB616A12B7FE617AA, 0x8212},
    {0xE070F78D3927556B, 0x827C}, {0x8A5296FFE33CC930, 0x82E7}, {0xAA7EEBFB9DF9DE8E, 0x8351},
    {0xD226FC195C6A2F8C, 0x83BB}, {0x81842F29F2CCE376, 0x8426}, {0x9FA42700DB900AD2, 0x8490},
    {0xC4C5E310AEF8AA17, 0x84FA}, {0xF28A9C07E9B09C59, 0x8564}, {0x957A4AE1EBF7F3D4, 0x85CF},
    {0xB83ED8DC0795A262, 0x8639}, {0xE319A0AEA60E91C7, 0x86A3}, {0x8BF61451432D7BC3, 0x870E},
    {0xAC83FB896B6795FD, 0x8778}, {0xD4A44FB4B8FA79B0, 0x87E2}, {0x830CF791E54A9D1D, 0x884D},
    {0xA1884B69ADE24964, 0x88B7}, {0xC71AA36A1F8F01CC, 0x8921}, {0xF56A298F437028F3, 0x898B},
    {0x973F9CA8CD00A68C, 0x89F6}, {0xBA6D9B40D7CC9ECD, 0x8A60}, {0xE5CA5A0B8D737F0E, 0x8ACA},
    {0x8D9E89D11346BDA5, 0x8B35}, {0xAE8F2B2CE3D5DBEA, 0x8B9F}, {0xD72930205A0C1B30, 0x8C09},
    {0x849A672A0D2ECFD2, 0x8C74}, {0xA3722C1341FA93DE, 0x8CDE},
}};
constexpr std::array<Extended, 62> kTensDown{{
    {0xCCCCCCCCCCCCCCCD, 0x7FFB}, {0xA3D70A3D70A3D70A, 0x7FF8}, {0x83126E978D4FDF3B, 0x7FF5},
    {0xD1B71758E219652C, 0x7FF1}, {0xA7C5AC471B478423, 0x7FEE}, {0x8637BD05AF6C69B6, 0x7FEB},
    {0xD6BF94D5E57A42BC, 0x7FE7}, {0xABCC77118461CEFD, 0x7FE4}, {0x89705F4136B4A597, 0x7FE1},
    {0xDBE6FECEBDEDD5BF, 0x7FDD}, {0xAFEBFF0BCB24AAFF, 0x7FDA}, {0x8CBCCC096F5088CC, 0x7FD7},
    {0xE12E13424BB40E13, 0x7FD3}, {0xB424DC35095CD80F, 0x7FD0}, {0x901D7CF73AB0ACD9, 0x7FCD},
    {0xE69594BEC44DE15B, 0x7FC9}, {0xB877AA3236A4B449, 0x7FC6}, {0x9392EE8E921D5D07, 0x7FC3},
    {0xEC1E4A7DB69561A5, 0x7FBF}, {0xBCE5086492111AEB, 0x7FBC}, {0x971DA05074DA7BEF, 0x7FB9},
    {0xF1C90080BAF72CB1, 0x7FB5}, {0xC16D9A0095928A27, 0x7FB2}, {0x9ABE14CD44753B53, 0x7FAF},
    {0xF79687AED3EEC551, 0x7FAB}, {0xC612062576589DDB, 0x7FA8}, {0x9E74D1B791E07E48, 0x7FA5},
    {0xFD87B5F28300CA0E, 0x7FA1}, {0xCAD2F7F5359A3B3E, 0x7F9E}, {0xA2425FF75E14FC32, 0x7F9B},
    {0x81CEB32C4B43FCF5, 0x7F98}, {0xCFB11EAD453994BA, 0x7F94}, {0xA87FEA27A539E9A5, 0x7F2A},
    {0x88B402F7FD75539B, 0x7EC0}, {0xDDD0467C64BCE4A1, 0x7E55}, {0xB3F4E093DB73A093, 0x7DEB},
    {0x91FF83775423CC06, 0x7D81}, {0xECE53CEC4A314EBE, 0x7D16}, {0xC0314325637A193A, 0x7CAC},
    {0x9BECCE62836AC577, 0x7C42}, {0xFD00B897478238D1, 0x7BD7}, {0xCD42A11346F34F7D, 0x7B6D},
    {0xA686E3E8B11B0858, 0x7B03}, {0x871A49813FFC68A6, 0x7A99}, {0xDB377599B6074245, 0x7A2E},
    {0xB1D983B479007736, 0x79C4}, {0x9049EE32DB23D21C, 0x795A}, {0xEA1F3806467F9466, 0x78EF},
    {0xBDF139F0EE5092C7, 0x7885}, {0x9A197865B4730DD0, 0x781B}, {0xFA0A6CDB8871347D, 0x77B0},
    {0xCADB6D313C8736FC, 0x7746}, {0xA493C75052EB8375, 0x76DC}, {0x85855C0F774FB85E, 0x7672},
    {0xD8A66D4A505DE96B, 0x7607}, {0xAFC47766CB39A7B1, 0x759D}, {0x8E997872A9B05AC8, 0x7533},
    {0xE761832EFDC06462, 0x74C8}, {0xBBB7EF38BB827F2D, 0x745E}, {0x984B9B19E1F045DD, 0x73F4},
    {0xF71D01E03613F568, 0x7389}, {0xC87B6D2F3F64789E, 0x731F},
}};

__extension__ using Product = unsigned __int128;

Extended Multiply(Extended a, Extended b, Rounded& rounded)
{
    Product product = static_cast<Product>(a.mantissa) * b.mantissa;
    int exponent = a.exponent + b.exponent - (kBias - 1);
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    if (low > kTopBit || (low == kTopBit && (high & 1) != 0)) {
        rounded = Rounded::Up;
        if (++high == 0) {
            high = kTopBit;
            ++exponent;
        }
    } else {
        rounded = low == 0 ? Rounded::Exact : Rounded::Down;
    }
    return {high, exponent};
}

// The extended value (positive) rounded to a double: 11 bits dropped at the usual exponents,
// more below them; a tie with nothing else dropped goes against the way `rounded` went.
std::optional<double> ToDouble(Extended x, Rounded rounded, bool negative)
{
    int exponent = x.exponent - (kBias - kDoubleBias);
    std::uint64_t mantissa = x.mantissa;
    bool sticky = false;
    if (exponent <= 0) {
        if (exponent <= -53)
            return std::nullopt;
        const int shift = 1 - exponent;
        sticky = (mantissa << (64 - shift)) != 0;
        mantissa = (mantissa >> shift) | kTopBit;
        exponent = 0;
    } else if (exponent >= 0x7FF) {
        return std::nullopt;
    }
    const std::uint64_t dropped = mantissa & 0x7FF;
    bool up = dropped > 0x400;
    if (dropped == 0x400) {
        if (sticky || rounded == Rounded::Down)
            up = true;
        else if (rounded == Rounded::Exact)
            up = (mantissa & 0x800) != 0;
    }
    if (up) {
        mantissa += 0x800;
        if (mantissa < 0x800) {
            mantissa = kTopBit;
            if (++exponent == 0x7FF)
                return std::nullopt;
        }
    }
    const std::uint64_t fraction = (mantissa & ~kTopBit) >> 11;
    if (exponent == 0 && fraction == 0)
        return std::nullopt;
    const std::uint64_t bits = (negative ? kTopBit : 0) | static_cast<std::uint64_t>(exponent) << 52 | fraction;
    return std::bit_cast<double>(bits);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> PhoneReadReal(std::string_view text)
{
    std::size_t at = 0;
    const auto peek = [&] { return at < text.size() ? text[at] : '\0'; };
    const auto digit = [&] { return static_cast<std::uint64_t>(text[at++] - '0'); };
    const bool negative = peek() == '-';
    if (negative || peek() == '+')
        ++at;
    bool anyDigit = IsDigit(peek());
    while (peek() == '0')
        ++at;
    // The integer's digits: the first 19 significant ones, later ones only keep their place.
    std::uint64_t digits = 0;
    int counted = 0;
    int power = 0;
    while (IsDigit(peek())) {
        const std::uint64_t d = digit();
        if (counted < kMostDigits)
            digits = digits * 10 + d, ++counted;
        else
            ++power;
    }
    const int beforePoint = counted;
    if (peek() == '.') {
        ++at;
        anyDigit = anyDigit || IsDigit(peek());
        // After the point, zeros before the first other digit count as places and lift the
        // limit; later zeros wait for a digit that makes them count, within 19 places in all.
        int leading = 0;
        int waiting = 0;
        while (IsDigit(peek())) {
            const std::uint64_t d = digit();
            if (d == 0) {
                if (digits != 0)
                    ++waiting;
                else
                    ++leading, ++counted;
            } else if ((waiting == 0 && counted < kMostDigits + leading) ||
                       (waiting != 0 && counted + waiting + 1 < kMostDigits)) {
                for (int i = 0; i <= waiting; ++i)
                    digits *= 10;
                digits += d;
                counted += waiting + 1;
                waiting = 0;
            }
        }
        power -= counted - beforePoint;
    }
    if (!anyDigit)
        return std::nullopt;
    if (peek() == 'e' || peek() == 'E') {
        std::string_view rest = text.substr(at + 1);
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        int exponent = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), exponent).ec != std::errc())
            return std::nullopt;
        power += exponent;
    }
    if (digits == 0)
        return 0.0; // every zero, whatever its sign
    if (power <= -1024 || power >= 1024)
        return std::nullopt;

    const int shift = std::countl_zero(digits);
    Extended x{digits << shift, kBias + 63 - shift};
    Rounded rounded = Rounded::Exact;
    const auto& tens = power > 0 ? kTensUp : kTensDown;
    const int steps = std::abs(power);
    if (const int upper = steps >> 5; upper != 0)
        x = Multiply(x, tens[static_cast<std::size_t>(31 + upper - 1)], rounded);
    if (const int lower = steps & 31; lower != 0)
        x = Multiply(x, tens[static_cast<std::size_t>(lower - 1)], rounded);
    return ToDouble(x, rounded, negative);
}

char* WriteRealText(char* out, double value)
{
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    // The shortest digits as to_chars chooses their form, then in scientific form (the phone
    // drops a digit that a fixed form pushes past its 19 places, as in 0.0010000000000000002),
    // then 17, 18 and 19 significant digits, each in the usual form and then in scientific form.
    char* const end = out + kMostRealTextBytes;
    std::to_chars_result result{};
    const auto readsBack = [&] {
        const std::optional<double> read = PhoneReadReal(std::string_view(out, result.ptr));
        return read && std::bit_cast<std::uint64_t>(*read) == std::bit_cast<std::uint64_t>(value);
    };
    result = std::to_chars(out, end, value);
    if (!readsBack()) {
        result = std::to_chars(out, end, value, std::chars_format::scientific);
        for (int digits = 17; !readsBack() && digits <= kMostDigits; ++digits) {
            result = std::to_chars(out, end, value, std::chars_format::general, digits);
            if (!readsBack())
                result = std::to_chars(out, end, value, std::chars_format::scientific, digits - 1);
        }
    }
    return result.ptr;
}

QString RealText(double value)
{
    char buffer[kMostRealTextBytes];
    return QString::fromLatin1(buffer, WriteRealText(buffer, value) - buffer);
}

} // namespace zentri
