// Reading the text form of a Wine registry file: key lines, value lines and their escapes.
#include "RegularFile.h"
#include "WineRegistry.h"
#include "base/HexDigit.h"
#include "base/Utf16Le.h"

#include <QFile>
#include <QStringView>
#include <QVarLengthArray>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// One line of the file without its line end. A line longer than MaxLineBytes has no text.
struct Line
{
    QByteArrayView text;
    bool tooLong = false;
};

// Hands out the lines of the file's bytes. A hex list continued with a trailing "\" is joined
// with the lines that continue it, for the lines the reader takes in: the next line only continues
// the list when it starts (after its indent) with a hex digit or a comma, so a damaged line never
// swallows the key line after it. Lines of their own are never continuations, so a line passed
// over unjoined leaves its continuations to be passed over one by one. A line points into the
// bytes, or into the joined text until the next line is joined.
class LineSource
{
public:
    explicit LineSource(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<Line> NextPhysical()
    {
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        const char* start = m_bytes.data() + m_pos;
        const auto left = static_cast<size_t>(m_bytes.size() - m_pos);
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left));
        const qsizetype length = newline ? newline - start + 1 : static_cast<qsizetype>(left);
        m_pos += length;
        if (length > MaxLineBytes)
            return Line{{}, true};
        QByteArrayView text(start, length);
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        return Line{text, false};
    }

    // The line with the lines that continue it.
    Line Joined(const Line& line)
    {
        if (line.tooLong || !line.text.endsWith('\\'))
            return line;
        m_joined = line.text.toByteArray();
        bool tooLong = false;
        for (bool continued = true; continued;) {
            const qsizetype before = m_pos;
            const std::optional<Line> next = NextPhysical();
            if (!next)
                break;
            if (next->tooLong || !IsContinuation(next->text)) {
                m_pos = before; // the next line is a line of its own
                break;
            }
            continued = next->text.endsWith('\\');
            if (tooLong)
                continue;
            m_joined.chop(1);
            const QByteArrayView rest = next->text.trimmed();
            if (m_joined.size() + rest.size() > MaxLineBytes) {
                tooLong = true;
                m_joined.clear();
            } else {
                m_joined.append(rest);
            }
        }
        return Line{tooLong ? QByteArrayView() : QByteArrayView(m_joined), tooLong};
    }

private:
    static bool IsContinuation(QByteArrayView text)
    {
        const QByteArrayView rest = text.trimmed();
        return !rest.isEmpty() && (std::isxdigit(static_cast<unsigned char>(rest[0])) || rest[0] == ',');
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    QByteArray m_joined;
};

// What a line holds, told by its first character after the indent.
enum class LineKind
{
    Key,   // "[Software\\Nokia] 1716978900"
    Value, // "name"=data or @=data
    Arch,  // a comment, "#arch=win64" among them
    Other,
};

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

LineKind KindOf(QByteArrayView line)
{
    qsizetype indent = 0;
    while (indent < line.size() && IsAsciiSpace(line[indent]))
        ++indent;
    if (indent == line.size())
        return LineKind::Other;
    auto first = static_cast<char16_t>(static_cast<unsigned char>(line[indent]));
    if (first >= 0x80) {
        // The indent may go on in any of Unicode's spaces.
        const QString text = QString::fromUtf8(line);
        const QStringView trimmed = QStringView(text).trimmed();
        if (trimmed.isEmpty())
            return LineKind::Other;
        first = trimmed.front().unicode();
    }
    switch (first) {
    case u'[': return LineKind::Key;
    case u'"':
    case u'@': return LineKind::Value;
    case u'#': return LineKind::Arch;
    default: return LineKind::Other;
    }
}

// Reads an escaped name or text up to its unescaped closing character, leaving pos after it:
// \\ \" \[ \] and any other escaped character stand for themselves; \n \t \r \a \b \e \f \v
// are the control characters; \xHHHH (one to four hex digits) and \OOO (one to three octal
// digits) give one UTF-16 code unit. Without the closing character the text is damaged.
std::optional<QString> Unescaped(QStringView line, qsizetype& pos, char16_t end)
{
    QString text;
    text.reserve(line.size() - pos);
    while (pos < line.size()) {
        // The characters up to the next escape or the closing character stand for themselves.
        qsizetype plain = pos;
        while (plain < line.size() && line[plain] != end && line[plain] != u'\\')
            ++plain;
        text.append(line.sliced(pos, plain - pos));
        pos = plain;
        if (pos == line.size())
            return std::nullopt;
        if (line[pos++] == end)
            return text;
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
    return Utf16LeBytes(text) + QByteArray(2, '\0');
}

// A code unit of a name as the key tree compares it: in upper case.
char16_t FoldedUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - (u'a' - u'A')) : u;
    return static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(u)));
}

// The subtrees a read keeps, as their names in upper case; none keeps every key.
class Subtrees
{
public:
    explicit Subtrees(const QStringList& paths)
    {
        for (const QString& path : paths) {
            QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
            for (QString& name : names) {
                for (QChar& c : name)
                    c = QChar(FoldedUnit(c));
            }
            m_names.push_back(std::move(names));
        }
    }

    // Whether the key at the path (names separated by "\") lies at or below one of them.
    bool Keep(QStringView path) const
    {
        if (m_names.empty())
            return true;
        for (const QStringList& names : m_names) {
            qsizetype depth = 0;
            for (qsizetype start = 0; start < path.size() && depth < names.size();) {
                qsizetype end = start;
                while (end < path.size() && path[end] != u'\\')
                    ++end;
                if (end > start) {
                    if (!SameName(path.sliced(start, end - start), names[depth]))
                        break;
                    ++depth;
                }
                start = end + 1;
            }
            if (depth == names.size())
                return true;
        }
        return false;
    }

    // The same from the bytes of a key line after its "[", as far as they tell it: a key path of
    // plain ASCII names, with no escape other than the "\\" between names, tells whether it is
    // kept; so do its first names alone when they already differ from every subtree's, whatever
    // follows them (a damaged rest keeps no key either). Nothing when the bytes do not tell.
    std::optional<bool> KeepPlain(QByteArrayView line) const
    {
        if (m_names.empty())
            return true;
        QVarLengthArray<bool, 8> alive(static_cast<qsizetype>(m_names.size()), true);
        qsizetype depth = 0;
        qsizetype start = 0; // of the name being read
        for (qsizetype i = 0;; ++i) {
            if (i == line.size() || static_cast<unsigned char>(line[i]) >= 0x80)
                return std::nullopt;
            const bool end = line[i] == ']';
            const bool separator = line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\';
            if (line[i] == '\\' && !separator)
                return std::nullopt;
            if (!end && !separator)
                continue;
            // A name ends here; empty names between separators do not count.
            if (i > start) {
                bool any = false;
                for (qsizetype k = 0; k < alive.size(); ++k) {
                    const QStringList& names = m_names[static_cast<size_t>(k)];
                    if (alive[k] && depth < names.size())
                        alive[k] = SameName(line.sliced(start, i - start), names[depth]);
                    any = any || alive[k];
                }
                if (!any)
                    return false;
                ++depth;
            }
            if (end) {
                for (qsizetype k = 0; k < alive.size(); ++k) {
                    if (alive[k] && depth >= m_names[static_cast<size_t>(k)].size())
                        return true;
                }
                return false;
            }
            ++i; // the second character of the separator
            start = i + 1;
        }
    }

private:
    static bool SameName(QByteArrayView name, const QString& folded)
    {
        if (name.size() != folded.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (FoldedUnit(QChar(static_cast<char16_t>(name[i]))) != folded[i].unicode())
                return false;
        }
        return true;
    }

    static bool SameName(QStringView name, const QString& folded)
    {
        if (name.size() != folded.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (FoldedUnit(name[i]) != folded[i].unicode())
                return false;
        }
        return true;
    }

    std::vector<QStringList> m_names;
};

// "[Software\\Nokia\\X] 1716978900": the key's names, without the time stamp; nothing for a
// damaged key line or a key outside the subtrees.
std::optional<QStringList> KeyNames(QStringView line, const Subtrees& subtrees)
{
    qsizetype pos = 1;
    const std::optional<QString> path = Unescaped(line, pos, u']');
    if (!path || !subtrees.Keep(*path))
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

WineRegistry WineRegistry::Read(QIODevice& device, const QStringList& subtrees)
{
    WineRegistry registry;
    char header[64];
    const qint64 headerSize = device.readLine(header, sizeof header);
    if (headerSize <= 0 ||
        QByteArray(header, static_cast<qsizetype>(headerSize)).trimmed() != "WINE REGISTRY Version 2")
        return registry;

    const QByteArray bytes = device.readAll();
    const Subtrees kept(subtrees);
    LineSource lines(bytes);
    bool keySeen = false;
    qsizetype key = -1;
    while (const std::optional<Line> physical = lines.NextPhysical()) {
        if (physical->tooLong)
            continue;
        // Only keys, "#arch=" before them and the values of kept keys are read; the rest is
        // passed over without being decoded, and so are keys whose bytes show they are not kept.
        const LineKind kind = KindOf(physical->text);
        if (kind == LineKind::Other || (kind == LineKind::Value && key < 0) || (kind == LineKind::Arch && keySeen))
            continue;
        const Line line = lines.Joined(*physical);
        if (line.tooLong)
            continue;
        if (kind == LineKind::Key) {
            keySeen = true;
            const qsizetype bracket = line.text.indexOf('[');
            const std::optional<bool> plain = kept.KeepPlain(line.text.sliced(bracket + 1));
            if (plain && !*plain) {
                key = -1;
                continue;
            }
        }
        const QString text = QString::fromUtf8(line.text);
        const QStringView trimmed = QStringView(text).trimmed();
        if (kind == LineKind::Key) {
            const std::optional<QStringList> names = KeyNames(trimmed, kept);
            key = names ? registry.AddKey(*names) : -1;
        } else if (kind == LineKind::Value) {
            std::optional<ParsedValue> value = ValueLine(trimmed);
            if (value)
                registry.SetValue(key, value->name, std::move(value->value));
        } else if (trimmed.startsWith(u"#arch="_s)) {
            registry.m_win64 = trimmed.sliced(6).trimmed() == u"win64"_s;
        }
    }
    return registry;
}

WineRegistry WineRegistry::ReadFile(const QString& path, const QStringList& subtrees)
{
    // Only a regular file: a FIFO or a device in its place would block or never end. One beyond
    // the bound is not read at all.
    QFile file;
    if (!OpenRegularFile(file, path) || file.size() > MaxRegistryFileBytes)
        return {};
    return Read(file, subtrees);
}

} // namespace zentri
