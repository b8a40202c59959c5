// Matching entries against a mask and an attribute filter.
#include "EntryMask.h"

#include "ZipRecords.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

qsizetype LastSeparator(const QString& name)
{
    return std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
}

// Wildcard match with "*" and "?", case ignored; backtracks only to the last "*", so it takes
// time proportional to the product of the lengths at worst.
bool WildcardMatch(const QString& text, const QString& pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || QString::compare(text.mid(t, 1), pattern.mid(p, 1),
                                                                                 Qt::CaseInsensitive) == 0)) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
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
    return WildcardMatch(EntryFilePart(storedName), pattern);
}

bool PassesAttributeFilter(std::uint32_t attributes, std::uint32_t searchAttr)
{
    constexpr std::uint32_t kGuarded = zip::kAttrHidden | zip::kAttrSystem | zip::kAttrVolume | zip::kAttrFolder;
    return (attributes & kGuarded & ~searchAttr) == 0;
}

} // namespace zentri
