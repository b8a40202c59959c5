// Single-byte code page tables: CP1251 and CP866, written out.
#include "CodePages.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <cstring>

namespace zentri {
namespace {

// The characters of the bytes 0x80 to 0xFF (below them, ASCII); "?" for a byte the code page
// does not define.
constexpr std::array<char16_t, 128> kCp1251Upper{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, u'?',   0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
constexpr std::array<char16_t, 128> kCp866Upper{
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

struct CodePageTable
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
};

CodePageTable BuildTable(const std::array<char16_t, 128>& upper)
{
    CodePageTable table;
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = b < 0x80 ? static_cast<char16_t>(b) : upper[static_cast<size_t>(b - 0x80)];
        table.toUnicode[static_cast<size_t>(b)] = unit;
        if (unit != u'?' || b == '?')
            table.fromUnicode.insert(unit, static_cast<char>(b));
    }
    return table;
}

const CodePageTable& Table(CodePage codePage)
{
    static const CodePageTable ansi = BuildTable(kCp1251Upper);
    static const CodePageTable oem = BuildTable(kCp866Upper);
    return codePage == CodePage::Ansi ? ansi : oem;
}

} // namespace

QByteArray EncodeCodePage(const QString& text, CodePage codePage)
{
    const CodePageTable& table = Table(codePage);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character, one "?"
        out.append(table.fromUnicode.value(c.unicode(), '?'));
    }
    return out;
}

QString DecodeCodePage(QByteArrayView bytes, CodePage codePage)
{
    const CodePageTable& table = Table(codePage);
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray ConvertCodePage(QByteArrayView bytes, CodePage from, CodePage to)
{
    return EncodeCodePage(DecodeCodePage(bytes, from), to);
}

bool IsValidUtf8(QByteArrayView bytes)
{
    // The same errors as Qt's decoder counts (see ValidUtf8Text), found without making the text:
    // runs of ASCII are passed sixteen bytes at a time, other characters one after another
    // until the next ASCII byte.
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = at + bytes.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (at < end) {
        while (end - at >= 16) {
            std::uint64_t first;
            std::uint64_t second;
            std::memcpy(&first, at, sizeof first);
            std::memcpy(&second, at + 8, sizeof second);
            if (((first | second) & kHighBits) != 0)
                break;
            at += 16;
        }
        while (at < end && *at < 0x80)
            ++at;
        while (at < end && *at >= 0x80) {
            const unsigned char lead = *at;
            // Two bytes, as Cyrillic takes, checked at once.
            if (lead >= 0xC2 && lead <= 0xDF) {
                if (end - at < 2 || (at[1] & 0xC0) != 0x80)
                    return false;
                at += 2;
                continue;
            }
            // The bytes after the lead and the range the first of them must lie in: that range
            // rules out overlong forms, surrogates and values past U+10FFFF.
            int more = 0;
            unsigned char least = 0x80;
            unsigned char most = 0xBF;
            if (lead >= 0xE0 && lead <= 0xEF) {
                more = 2;
                least = lead == 0xE0 ? 0xA0 : 0x80;
                most = lead == 0xED ? 0x9F : 0xBF;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                more = 3;
                least = lead == 0xF0 ? 0x90 : 0x80;
                most = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                return false;
            }
            if (end - at <= more || at[1] < least || at[1] > most)
                return false;
            for (int i = 2; i <= more; ++i)
                if (at[i] < 0x80 || at[i] > 0xBF)
                    return false;
            at += 1 + more;
        }
    }
    return true;
}

std::optional<QString> ValidUtf8Text(QByteArrayView bytes)
{
    // Qt's decoder counts overlong forms, surrogates, values past U+10FFFF and, being stateless,
    // a sequence cut short at the end as errors.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace zentri
