// Single-byte code page tables, built once through iconv.
#include "CodePages.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace zentri {
namespace {

struct CodePageTable
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
};

CodePageTable BuildTable(const char* name)
{
    CodePageTable table;
    const iconv_t cd = iconv_open("UTF-16LE", name);
    for (int b = 0; b < 256; ++b) {
        char16_t unit = u'?';
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 2)
                unit = qFromLittleEndian<char16_t>(out);
        } else if (b < 0x80) {
            unit = static_cast<char16_t>(b);
        }
        table.toUnicode[static_cast<size_t>(b)] = unit;
        if (unit != u'?' || b == '?')
            table.fromUnicode.insert(unit, static_cast<char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return table;
}

const CodePageTable& Table(CodePage codePage)
{
    static const CodePageTable ansi = BuildTable("CP1251");
    static const CodePageTable oem = BuildTable("CP866");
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
