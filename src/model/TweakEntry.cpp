// The tweak list line of an entry.
#include "TweakEntry.h"

using namespace Qt::StringLiterals;

namespace zentri {

QString EntryLine(const TweakEntry& entry)
{
    return u"[ "_s + entry.iKey + u" ] "_s + entry.iName + u"  \""_s + entry.iDescription + u'"';
}

} // namespace zentri
