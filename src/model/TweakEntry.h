// One tweak entry and one of its choices. Every field is the text the user typed; numbers are
// converted only where a number is needed. Both are values: a copy never shares its choices.
#pragma once

#include <QList>
#include <QString>

namespace zentri {

struct TweakChoice
{
    QString iDescription; // the label Zentri shows
    QString iValue;       // the value the choice stands for, as typed

    friend bool operator==(const TweakChoice&, const TweakChoice&) = default;
};

struct TweakEntry
{
    QString iName;
    QString iDescription;
    QString iUid;         // repository UID, a number text
    QString iKey;         // key of the setting in that repository, a number text
    QString iType;        // value type code, see Codes.h
    QString iViewType;    // presentation kind code, see Codes.h
    QString iMinValue;    // minimum, or the kind's parameter
    QString iMaxValue;    // maximum, or "0"
    QString iChoiceCount; // "0", or the number of choices in decimal
    QList<TweakChoice> iChoices;

    friend bool operator==(const TweakEntry&, const TweakEntry&) = default;
};

// The text of the tweak list line that shows an entry: [ key ] name  "description"
QString EntryLine(const TweakEntry& entry);

// Whether the first `count` choices of both lists (each holds at least that many) have the same
// labels and values, unit for unit. A text shared by both is told the same without reading it, as
// the decoder shares equal values among entries.
bool SameChoices(const QList<TweakChoice>& a, const QList<TweakChoice>& b, qsizetype count);

} // namespace zentri
