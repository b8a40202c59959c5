// Setting values as a text repository source writes them: int, real, string, string8 and binary.
#include "RepositoryTextValues.h"

#include "RepositoryRealText.h"
#include "RepositoryTextQuoting.h"
#include "base/Utf16Le.h"

#include <charconv>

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

void AppendBinary(std::string& out, QByteArrayView bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    if (bytes.isEmpty())
        out += '-';
    for (const char c : bytes) {
        out += kDigits[static_cast<std::uint8_t>(c) >> 4];
        out += kDigits[c & 0xF];
    }
}

template <typename Number> void AppendNumber(std::string& out, Number value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

} // namespace

void AppendTypeAndValue(std::string& out, const Setting::Value& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out += "int ";
        AppendNumber(out, *i);
    } else if (const auto* r = std::get_if<double>(&value)) {
        out += "real ";
        out += RealText(*r).toLatin1().toStdString();
    } else if (const auto* s = std::get_if<QString>(&value)) {
        if (TextCarries(*s)) {
            out += "string ";
            AppendQuotedRepositoryString(out, *s);
        } else {
            out += "binary ";
            AppendBinary(out, Utf16LeBytes(*s));
        }
    } else {
        const QByteArray& bytes = std::get<QByteArray>(value);
        const QString text = QString::fromUtf8(bytes);
        if (!bytes.isEmpty() && text.toUtf8() == bytes && TextCarries(text) && String8ReadsBackWhole(bytes, text)) {
            out += "string8 ";
            AppendQuotedRepositoryString(out, text);
        } else {
            out += "binary ";
            AppendBinary(out, bytes);
        }
    }
}

} // namespace zentri
