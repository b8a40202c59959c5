// The largest plugin the benchmarks use: 1000 entries with 45 choices each, the most the
// repository file allows per entry.
#pragma once

#include "model/TweakEntry.h"

#include <QList>

namespace zentri::bench {

inline QList<TweakEntry> LargePlugin()
{
    using namespace Qt::StringLiterals;
    QList<TweakEntry> entries;
    for (int n = 0; n < 1000; ++n) {
        TweakEntry e{u"Громкость сигнала %1"_s.arg(n),
                     u"Описание настройки номер %1"_s.arg(n),
                     u"0x10000001"_s,
                     QString::number(n),
                     u"255"_s,
                     u"1"_s,
                     u"-100"_s,
                     u"2147483647"_s,
                     u"45"_s,
                     {}};
        for (int j = 0; j < 45; ++j)
            e.iChoices.append({u"Вариант %1"_s.arg(j), QString::number(j * 1000)});
        entries.append(e);
    }
    return entries;
}

} // namespace zentri::bench
