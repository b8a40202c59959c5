// Reading the text form of a Wine registry file: key lines, value lines and their escapes.
#include "RegularFile.h"
#include "WineRegistry.h"
#include "base/HexDigit.h"

#include <QFile>
#include <QStringView>
#include <cctype>
#include <string_view>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// No line the registry writes comes near this; a longer one is damaged and is skipped, so one
// endless line never takes more memory than this.
constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;
// Windows nests keys at most this deep; a deeper key line is damaged.
constexpr qsizetype MaxKeyDepth = 512;
// A Wine prefix's system.reg is a few MiB; a file far beyond that is no registry the SDKs were
// installed into, and reading it would hold start-up and take gigabytes of memory.
constexpr qint64 MaxRegistryFileBytes = 32 * 1024 * 1024;

struct Line
{
    QByteArray text;
    bool tooLong = false;
};

// Hands out the file's lines, joining a hex list continued with a trailing "\" onto the
// following line. The next line only continues the list when it starts (after its indent) with
// a hex digit or a comma, so a damaged line never swallows the key line after it.
class LineSource
{
public:
    explicit LineSource(QIODevice& in) : m_in(in) {}

    std::optional<Line> Next()
    {
        std::optional<Line> line = NextPhysical();
        bool continued = line && !line->tooLong && line->text.endsWith('\\');
        while (continued) {
            std::optional<Line> next = NextPhysical();
            if (!next)
                break;
            if (next->tooLong || !IsContinuation(next->text)) {
                m_pending = std::move(next);
                break;
            }
            continued = next->text.endsWith('\\');
            if (line->tooLong)
                continue;
            line->text.chop(1);
            const QByteArray rest = next->text.trimmed();
            if (line->text.size() + rest.size() > MaxLineBytes) {
                line->tooLong = true;
                line->text.clear();
            } else {
                line->text.append(rest);
            }
        }
        return line;
    }

private:
    static bool IsContinuation(const QByteArray& text)
    {
        const QByteArray rest = text.trimmed();
        return !rest.isEmpty() && (std::isxdigit(static_cast<unsigned char>(rest[0])) || rest[0] == ',');
    }

    std::optional<Line> NextPhysical()
    {
        if (m_pending)
            return std::exchange(m_pending, std::nullopt);
        Line line;
        bool any = false;
        char chunk[4096];
        for (;;) {
            const qint64 count = m_in.readLine(chunk, sizeof chunk);
            if (count <= 0)
                break;
            any = true;
            if (!line.tooLong && line.text.size() + count > MaxLineBytes) {
                line.tooLong = true;
                line.text.clear();
            }
            if (!line.tooLong)
                line.text.append(chunk, static_cast<qsizetype>(count));
            if (chunk[count - 1] == '\n')
                break;
        }
        if (!any)
            return std::nullopt;
        while (line.text.endsWith('\n') || line.text.endsWith('\r'))
            line.text.chop(1);
        return line;
    }

    QIODevice& m_in;
    std::optional<Line> m_pending;
};

// Reads an escaped name or text up to its unescaped closing character, leaving pos after it:
// \\ \" \[ \] and any other escaped character stand for themselves; \n \t \r \a \b \e \f \v
// are the control characters; \xHHHH (one to four hex digits) and \OOO (one to three octal
// digits) give one UTF-16 code unit. Without the closing character the text is damaged.
std::optional<QString> Unescaped(QStringView line, qsizetype& pos, char16_t end)
{
    QString text;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == end)
            return text;
        if (c != u'\\') {
            text.append(c);
            continue;
        }
        if (pos == line.size())
            return std::nullopt;
        const char16_t e = line[pos++].unicode();
        static constexpr std::u16string_view letters = u"ntrabefv";
        static constexpr std::u16string_view controls = u"\n\t\r\a\b\x1b\f\v";
        if (const size_t control = letters.find(e); control != std::u16string_view::npos) {
            text.append(QChar(controls[control]));
        } else if (e == u'x') {
            char16_t unit = 0;
            int digits = 0;
            for (; digits < 4 && pos < line.size() && HexDigitValue(line[pos]) >= 0; ++digits)
                unit = static_cast<char16_t>(unit * 16 + HexDigitValue(line[pos++]));
            text.append(digits > 0 ? QChar(unit) : QChar(u'x'));
        } else if (e >= u'0' && e <= u'7') {
            char16_t unit = static_cast<char16_t>(e - u'0');
            for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= u'0' && line[pos] <= u'7'; ++digits)
                unit = static_cast<char16_t>(unit * 8 + (line[pos++].unicode() - u'0'));
            text.append(QChar(unit));
        } else {
            text.append(QChar(e));
        }
    }
    return std::nullopt;
}

// One to eight hex digits, alone in the text (blanks around them allowed).
std::optional<std::uint32_t> HexNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t number = 0;
    for (const QChar c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

// A comma-separated list of bytes in hex ("00,4a,ff"); blanks left by joined lines are ignored.
std::optional<QByteArray> HexBytes(QStringView text)
{
    QByteArray bytes;
    int digits = 0;
    int current = 0;
    for (const QChar c : text) {
        const int digit = HexDigitValue(c);
        if (digit >= 0) {
            if (++digits > 2)
                return std::nullopt;
            current = current * 16 + digit;
        } else if (c == u',') {
            if (digits == 0)
                return std::nullopt;
            bytes.append(static_cast<char>(current));
            digits = current = 0;
        } else if (c != u' ' && c != u'\t') {
            return std::nullopt;
        }
    }
    if (digits > 0)
        bytes.append(static_cast<char>(current));
    return bytes;
}

QByteArray Utf16WithNul(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

// "[Software\\Nokia\\X] 1716978900": the key's names, without the time stamp.
std::optional<QStringList> KeyNames(QStringView line)
{
    qsizetype pos = 1;
    const std::optional<QString> path = Unescaped(line, pos, u']');
    if (!path)
        return std::nullopt;
    QStringList names = path->split(u'\\', Qt::SkipEmptyParts);
    if (names.size() > MaxKeyDepth)
        return std::nullopt;
    return names;
}

// The data after "=": "text", str(N):"text", dword:HHHHHHHH, hex:list or hex(N):list.
std::optional<RegistryValue> ValueData(QStringView data)
{
    const auto typed = [&data](QStringView prefix) -> std::optional<std::uint32_t> {
        // "str(" or "hex(" followed by the type number in hex and "):"; the rest stays in data.
        const qsizetype close = data.indexOf(u"):"_s);
        if (close < 0)
            return std::nullopt;
        const std::optional<std::uint32_t> type = HexNumber(data.sliced(prefix.size(), close - prefix.size()));
        data = data.sliced(close + 2);
        return type;
    };
    const auto text = [](QStringView quoted, std::uint32_t type) -> std::optional<RegistryValue> {
        qsizetype pos = 1;
        if (!quoted.startsWith(u'"'))
            return std::nullopt;
        const std::optional<QString> unescaped = Unescaped(quoted, pos, u'"');
        if (!unescaped)
            return std::nullopt;
        return RegistryValue{type, Utf16WithNul(*unescaped)};
    };

    if (data.startsWith(u'"'))
        return text(data, RegString);
    if (data.startsWith(u"str("_s)) {
        const std::optional<std::uint32_t> type = typed(u"str("_s);
        if (!type)
            return std::nullopt;
        return text(data, *type);
    }
    if (data.startsWith(u"dword:"_s)) {
        const std::optional<std::uint32_t> number = HexNumber(data.sliced(6));
        if (!number)
            return std::nullopt;
        QByteArray bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((*number >> shift) & 0xFF));
        return RegistryValue{RegDword, bytes};
    }
    std::optional<std::uint32_t> type;
    if (data.startsWith(u"hex:"_s)) {
        type = RegBinary;
        data = data.sliced(4);
    } else if (data.startsWith(u"hex("_s)) {
        type = typed(u"hex("_s);
    }
    if (!type)
        return std::nullopt;
    const std::optional<QByteArray> bytes = HexBytes(data);
    if (!bytes)
        return std::nullopt;
    return RegistryValue{*type, *bytes};
}

struct ParsedValue
{
    QString name;
    RegistryValue value;
};

// "name"=data, or @=data for the unnamed default value.
std::optional<ParsedValue> ValueLine(QStringView line)
{
    qsizetype pos = 1;
    QString name;
    if (line.startsWith(u'"')) {
        std::optional<QString> unescaped = Unescaped(line, pos, u'"');
        if (!unescaped)
            return std::nullopt;
        name = std::move(*unescaped);
    }
    const QStringView rest = line.sliced(pos).trimmed();
    if (!rest.startsWith(u'='))
        return std::nullopt;
    std::optional<RegistryValue> value = ValueData(rest.sliced(1).trimmed());
    if (!value)
        return std::nullopt;
    return ParsedValue{std::move(name), std::move(*value)};
}

} // namespace

WineRegistry WineRegistry::Read(QIODevice& device)
{
    WineRegistry registry;
    char header[64];
    const qint64 headerSize = device.readLine(header, sizeof header);
    if (headerSize <= 0 ||
        QByteArray(header, static_cast<qsizetype>(headerSize)).trimmed() != "WINE REGISTRY Version 2")
        return registry;

    LineSource lines(device);
    bool keySeen = false;
    qsizetype key = -1;
    while (const std::optional<Line> line = lines.Next()) {
        if (line->tooLong)
            continue;
        const QString text = QString::fromUtf8(line->text);
        const QStringView trimmed = QStringView(text).trimmed();
        if (trimmed.startsWith(u'[')) {
            keySeen = true;
            const std::optional<QStringList> names = KeyNames(trimmed);
            key = names ? registry.AddKey(*names) : -1;
        } else if (trimmed.startsWith(u'"') || trimmed.startsWith(u'@')) {
            std::optional<ParsedValue> value = key >= 0 ? ValueLine(trimmed) : std::nullopt;
            if (value)
                registry.SetValue(key, value->name, std::move(value->value));
        } else if (!keySeen && trimmed.startsWith(u"#arch="_s)) {
            registry.m_win64 = trimmed.sliced(6).trimmed() == u"win64"_s;
        }
    }
    return registry;
}

WineRegistry WineRegistry::ReadFile(const QString& path)
{
    // Only a regular file: a FIFO or a device in its place would block or never end. One beyond
    // the bound is not read at all.
    QFile file;
    if (!OpenRegularFile(file, path) || file.size() > MaxRegistryFileBytes)
        return {};
    return Read(file);
}

} // namespace zentri
