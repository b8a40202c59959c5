// The comment line by which the dump names the file it was made of, written and read back.
#include "RepositoryTextUidLine.h"

#include "base/HexText.h"
#include "base/Utf16Le.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Enough of a source for its three first lines when they are the dump's.
constexpr qsizetype kHeadBytes = 256;

} // namespace

QString RepositoryUidLine(std::uint32_t repositoryUid, std::uint8_t version)
{
    return u"# Репозиторий %1, формат версии %2"_s.arg(PrefixedHex(repositoryUid)).arg(version);
}

std::optional<std::uint32_t> RepositoryUidFromLine(QByteArrayView source)
{
    const QByteArrayView start = source.first(std::min(source.size(), kHeadBytes));
    QString head;
    if (start.startsWith("\xFF\xFE")) {
        const QByteArrayView units = start.sliced(2);
        head = Utf16LeText(units);
    } else {
        // A character cut at the end of the start only spoils a line that is not wholly read.
        head = QString::fromUtf8(start.startsWith("\xEF\xBB\xBF") ? start.sliced(3) : start);
    }
    QStringList lines = head.split(u'\n');
    // The third line counts only when it is whole: ended, or the end of the source itself.
    if (lines.size() < 3 || (lines.size() == 3 && start.size() < source.size()))
        return std::nullopt;
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    static const QRegularExpression uidLine(u"^# Репозиторий 0x([0-9A-Fa-f]{8}), формат версии [0-3]$"_s);
    const QRegularExpressionMatch match = uidLine.match(lines[2]);
    if (lines[0] != u"cenrep"_s || lines[1] != u"version 1"_s || !match.hasMatch())
        return std::nullopt;
    return match.captured(1).toUInt(nullptr, 16);
}

} // namespace zentri
