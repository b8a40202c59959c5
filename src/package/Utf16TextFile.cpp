// Writing and reading the UTF-16 text file.
#include "Utf16TextFile.h"

#include "base/ByteWriter.h"
#include "base/Error.h"
#include "base/Utf16Le.h"
#include "platform/WholeFile.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool EndsLine(char16_t c)
{
    return c == u'\0' || c == kCr || c == kLf;
}

// The code units of the bytes, read two by two without assuming any alignment of the bytes; past
// the last whole code unit it yields NUL, the end of the text.
class CodeUnits
{
public:
    explicit CodeUnits(QByteArrayView bytes) : m_bytes(bytes), m_count(bytes.size() / 2) {}

    char16_t At(qsizetype i) const
    {
        if (i >= m_count)
            return u'\0';
        return qFromLittleEndian<char16_t>(m_bytes.data() + 2 * i);
    }

    QString Text(qsizetype from, qsizetype to) const { return Utf16LeText(m_bytes.sliced(2 * from, 2 * (to - from))); }

private:
    QByteArrayView m_bytes;
    qsizetype m_count;
};

} // namespace

QByteArray Utf16TextBytes(const QStringList& lines)
{
    qsizetype size = 2;
    for (const QString& line : lines)
        size += 2 * line.size() + 4;
    QByteArray bytes;
    bytes.reserve(size);
    ByteWriter out(bytes);
    out.U16(kByteOrderMark);
    for (const QString& line : lines) {
        out.Utf16(line);
        out.U16(kCr);
        out.U16(kLf);
    }
    return bytes;
}

QStringList Utf16TextLines(QByteArrayView bytes, qsizetype maxLines)
{
    const CodeUnits units(bytes);
    qsizetype i = units.At(0) == kByteOrderMark ? 1 : 0;
    QStringList lines;
    while (units.At(i) != u'\0' && lines.size() < maxLines) {
        const qsizetype start = i;
        while (!EndsLine(units.At(i)))
            ++i;
        lines.append(units.Text(start, i));
        if (units.At(i) == kCr)
            ++i;
        if (units.At(i) == kLf)
            ++i;
    }
    return lines;
}

void WriteUtf16TextFile(const QString& path, const QStringList& lines, FileDurability durability)
{
    WriteWholeFile(path, Utf16TextBytes(lines), durability);
}

QStringList ReadUtf16TextFile(const QString& path, qsizetype maxLines)
{
    return Utf16TextLines(ReadWholeFile(path), maxLines);
}

} // namespace zentri
