// The tweak list line of an entry.
#include "TRepo.h"

using namespace Qt::StringLiterals;

namespace zentri {

QString EntryLine(const TRepo& entry)
{
    return u"[ "_s + entry.iKey + u" ] "_s + entry.iName + u"  \""_s + entry.iDescription + u'"';
}

} // namespace zentri
