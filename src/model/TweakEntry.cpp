// The tweak list line of an entry, and lists of choices compared.
#include "TweakEntry.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace zentri {

// Builds the line shown for an entry, for example key "7", name "Speed" and description "Fast"
// give [ 7 ] Speed  "Fast"; quotes inside the texts are not escaped.
QString EntryLine(const TweakEntry& entry)
{
    return u"[ "_s + entry.iKey + u" ] "_s + entry.iName + u"  \""_s + entry.iDescription + u'"';
}

namespace {

bool SameText(const QString& a, const QString& b)
{
    // Compares sizes first, then treats shared or empty storage as equal, and only otherwise
    // compares the raw UTF-16 units byte for byte, with no case folding or normalisation.
    return a.size() == b.size() &&
           (a.isEmpty() || a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(a.size()) * sizeof(QChar)) == 0);
}

} // namespace

bool SameChoices(const QList<TweakChoice>& a, const QList<TweakChoice>& b, qsizetype count)
{
    // Lists sharing one storage hold the same choices, so none is read.
    if (a.constData() == b.constData())
        return true;
    // Both lists are indexed up to count without a size check; the caller guarantees each has that
    // many.
    for (qsizetype j = 0; j < count; ++j) {
        if (!SameText(a[j].iDescription, b[j].iDescription) || !SameText(a[j].iValue, b[j].iValue))
            return false;
    }
    return true;
}

} // namespace zentri
