// Setting values as a text repository source writes them: int, real, string, string8 and binary.
#include "RepositoryTextValues.h"

#include "RepositoryRealText.h"
#include "RepositoryTextQuoting.h"
#include "base/HexText.h"

#include <QString>
#include <QtEndian>
#include <charconv>
#include <cstring>

namespace zentri {
namespace {

// The converter refuses a string or string8 value longer than this many UTF-16 code units.
constexpr qsizetype kMaxTextLength = 1024;

// Whether a quoted string value in the text reads back as exactly this text: plain text (whose
// tab, CR and LF are escaped) no longer than the converter takes.
bool TextCarries(QStringView text)
{
    return text.size() <= kMaxTextLength && IsPlainText(text);
}

// The phone's converter reads a string8 value as UTF-16 text of n code units and converts it to
// UTF-8 in a buffer of 2n bytes, keeping only what fits. One, two and four UTF-8 bytes stand for
// one, one and two code units, but a three-byte sequence (U+0800..U+FFFF: 日, €) for one, so a
// value full of them is cut short. The rule is the buffer's own: the value reads back whole when
// its UTF-8 bytes are no more than twice its code units, whatever their mix.
bool String8ReadsBackWhole(QByteArrayView utf8, QStringView text)
{
    return utf8.size() <= 2 * text.size();
}

template <std::size_t N> char* Write(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

char* WriteBinary(char* out, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        *out++ = '-';
    for (const char c : bytes) {
        *out++ = kLowerHexDigits[static_cast<std::uint8_t>(c) >> 4];
        *out++ = kLowerHexDigits[c & 0xF];
    }
    return out;
}

// Whether every byte is printable ASCII, tab, CR or LF: 8-bit text that is its own UTF-8, plain,
// and reads back whole.
bool IsPlainAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80 || (b < 0x20 && b != '\t' && b != '\r' && b != '\n'))
            return false;
    }
    return true;
}

char* WriteQuotedAscii(char* out, QByteArrayView bytes)
{
    *out++ = '"';
    for (const char c : bytes) {
        switch (c) {
        case '\\': out = Write(out, "\\\\"); break;
        case '"': out = Write(out, "\\\""); break;
        case '\r': out = Write(out, "\\r"); break;
        case '\n': out = Write(out, "\\n"); break;
        default: *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

// UTF-16 text (little-endian code units) as a string value, or as binary when the text cannot
// carry it; `plain` when the text is known to be plain already.
char* WriteText(char* out, QByteArrayView utf16, bool plain)
{
    const qsizetype length = utf16.size() / 2;
    if (length <= kMaxTextLength) {
        char16_t units[kMaxTextLength];
        qFromLittleEndian<char16_t>(utf16.data(), length, units);
        const QStringView text(units, length);
        if (plain || IsPlainText(text))
            return WriteQuotedRepositoryString(Write(out, "string "), text);
    }
    return WriteBinary(Write(out, "binary "), utf16);
}

char* WriteBytes(char* out, QByteArrayView bytes)
{
    if (!bytes.isEmpty() && bytes.size() <= kMaxTextLength && IsPlainAscii(bytes))
        return WriteQuotedAscii(Write(out, "string8 "), bytes);
    const QString text = QString::fromUtf8(bytes);
    if (!bytes.isEmpty() && text.toUtf8() == bytes && TextCarries(text) && String8ReadsBackWhole(bytes, text))
        return WriteQuotedRepositoryString(Write(out, "string8 "), text);
    return WriteBinary(Write(out, "binary "), bytes);
}

} // namespace

char* WriteTypeAndValue(char* out, const SettingView& setting)
{
    switch (setting.kind) {
    case SettingView::Kind::Int: return std::to_chars(Write(out, "int "), out + 16, setting.Int()).ptr;
    case SettingView::Kind::Real: return WriteRealText(Write(out, "real "), setting.Real());
    case SettingView::Kind::String: // UTF-16 text is plain
        return IsUtf16Text(setting.bytes) ? WriteText(out, setting.bytes, true) : WriteBytes(out, setting.bytes);
    case SettingView::Kind::Text: return WriteText(out, setting.bytes, false);
    case SettingView::Kind::Bytes: return WriteBytes(out, setting.bytes);
    }
    return out;
}

} // namespace zentri
