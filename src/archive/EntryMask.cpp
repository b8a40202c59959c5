// Matching entries against a mask and an attribute filter.
#include "EntryMask.h"

#include "Wildcard.h"
#include "ZipRecords.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

qsizetype LastSeparator(const QString& name)
{
    // lastIndexOf gives -1 for a missing separator, so a name with neither yields -1 and
    // EntryFilePart then takes the whole name.
    return std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
}

} // namespace

QString EntryFolderPart(const QString& name)
{
    const qsizetype slash = LastSeparator(name);
    if (slash < 0)
        return {};
    QString folder = name.left(slash);
    folder.replace(u'\\', u'/');
    return folder;
}

QString EntryFilePart(const QString& name)
{
    return name.mid(LastSeparator(name) + 1);
}

bool MatchesEntryMask(const QString& storedName, const QString& mask)
{
    if (QString::compare(EntryFolderPart(storedName), EntryFolderPart(mask), Qt::CaseInsensitive) != 0)
        return false;
    const QString pattern = EntryFilePart(mask);
    if (pattern == u"*"_s || pattern == u"*.*"_s)
        return true;
    return MatchesWildcard(EntryFilePart(storedName), pattern);
}

bool PassesAttributeFilter(std::uint32_t attributes, std::uint32_t searchAttr)
{
    constexpr std::uint32_t kGuarded = zip::kAttrHidden | zip::kAttrSystem | zip::kAttrVolume | zip::kAttrFolder;
    // Only the four guarded bits can reject: a hidden entry passes only when searchAttr has
    // kAttrHidden too, and bits outside these four never matter.
    return (attributes & kGuarded & ~searchAttr) == 0;
}

} // namespace zentri
