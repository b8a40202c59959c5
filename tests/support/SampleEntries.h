// Tweak entries the repository, package and companion tests share: the plain "Tone" entry, and the same entry with
// choices.
#pragma once

#include "model/TweakEntry.h"

namespace zentri::test {

// Name Tone, description Volume, repository 0x10000001, key 5, integer, plain, 0 to 10.
inline TweakEntry Tone()
{
    using namespace Qt::StringLiterals;
    return {u"Tone"_s, u"Volume"_s, u"0x10000001"_s, u"5"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, u"0"_s, {}};
}

// The entry with the value type code and the choices given, and its choice count to match.
inline TweakEntry WithChoices(TweakEntry entry, const QString& type, const QList<TweakChoice>& choices)
{
    entry.iType = type;
    entry.iChoiceCount = QString::number(choices.size());
    entry.iChoices = choices;
    return entry;
}

inline TweakEntry WithChoices(const QString& type, const QList<TweakChoice>& choices)
{
    return WithChoices(Tone(), type, choices);
}

} // namespace zentri::test
