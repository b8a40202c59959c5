// The entry editor's fields: the kind rules and the entry the fields compose.
#include "EntryFields.h"

using namespace Qt::StringLiterals;

namespace zentri {

// Maps each EntryText to the field it names; Separator breaks out to the return below, so any
// value the switch does not list also yields the separator.
QString& EntryFields::Text(EntryText field)
{
    switch (field) {
    case EntryText::Name: return name;
    case EntryText::Description: return description;
    case EntryText::Uid: return uid;
    case EntryText::Key: return key;
    case EntryText::Minimum: return minimum;
    case EntryText::Maximum: return maximum;
    case EntryText::Separator: break;
    }
    return separator;
}

// Shares the mapping of the non-const overload and hands back a const reference, so nothing is
// written through it.
const QString& EntryFields::Text(EntryText field) const
{
    return const_cast<EntryFields*>(this)->Text(field);
}

// Only a UID list and a path hide the range. Every other kind, and -1, gets the default: the range
// is shown.
KindFields FieldsOfKind(int kind)
{
    if (kind == kUidListKind)
        return {false, true, false};
    if (kind == kPathKind)
        return {false, false, true};
    return {};
}

KindChoices ChoicesOfKind(int kind)
{
    switch (kind) {
    case kUidListKind:
    case kPathKind:
    case kProgramUidKind:
    case kSliderKind: return KindChoices::Off;
    case kBitmaskKind: return KindChoices::On;
    default: return KindChoices::Free;
    }
}

std::optional<int> TypeOfKind(int kind)
{
    switch (kind) {
    case kUidListKind:
    case kPathKind: return kStringType;
    case kBitmaskKind:
    case kProgramUidKind:
    case kSliderKind: return kIntegerType;
    default: return std::nullopt;
    }
}

// Separator and pathTarget are not checked. With useChoices set, zero choices makes the entry
// incomplete; with it cleared, zero choices is fine.
bool IsComplete(const EntryFields& fields, qsizetype choices)
{
    const bool emptyField = fields.name.isEmpty() || fields.description.isEmpty() || fields.uid.isEmpty() ||
                            fields.key.isEmpty() || fields.minimum.isEmpty() || fields.maximum.isEmpty();
    return !emptyField && !(fields.useChoices && choices == 0);
}

namespace {

QString SeparatorCode(const QString& separator)
{
    // Only the first UTF-16 unit counts: "," gives "44". An empty separator gives "0", which
    // SeparatorText reads back as no separator.
    return separator.isEmpty() ? u"0"_s : QString::number(separator.front().unicode());
}

} // namespace

TweakEntry ComposeEntry(const EntryFields& fields, const QList<TweakChoice>& choices)
{
    TweakEntry entry;
    entry.iName = fields.name;
    entry.iDescription = WithCrLf(fields.description);
    entry.iUid = fields.uid;
    entry.iKey = fields.key;
    // Stored codes are list positions plus their base, so a -1 position stores base - 1.
    entry.iType = QString::number(fields.type + kTypeCodeBase);
    entry.iViewType = QString::number(fields.kind + kViewCodeBase);
    if (fields.kind == kUidListKind)
        entry.iMinValue = SeparatorCode(fields.separator);
    else if (fields.kind == kPathKind)
        entry.iMinValue = QString::number(fields.pathTarget);
    else
        entry.iMinValue = fields.minimum;
    // A UID list and a path keep their parameter in the minimum and store 0 as the maximum.
    const bool noMaximum = fields.kind == kUidListKind || fields.kind == kPathKind;
    entry.iMaxValue = noMaximum ? u"0"_s : fields.maximum;
    // Choices only while they are in use; the editor keeps them when they are not.
    if (fields.useChoices)
        entry.iChoices = choices;
    // Counts entry.iChoices, not the given list, so choices not in use are not counted.
    entry.iChoiceCount = QString::number(entry.iChoices.size());
    return entry;
}

int ListPosition(std::int32_t code, int base, int count)
{
    // Works in 64 bits so code - base cannot overflow. With code 3, base 1 and count 6 the result
    // is 2; code 0 gives -1.
    const qint64 position = qint64{code} - base;
    return position >= 0 && position < count ? static_cast<int>(position) : -1;
}

QString SeparatorText(std::int32_t code)
{
    if (code <= 0 || code > 0xFFFF)
        return QString();
    return QString(QChar(static_cast<char16_t>(code)));
}

QString WithFieldBreaks(QString text)
{
    // CR LF is replaced first so that the pair becomes one LF, not two.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString WithCrLf(const QString& text)
{
    // Normalising first keeps an existing CR LF from turning into CR CR LF.
    return WithFieldBreaks(text).replace(u"\n"_s, u"\r\n"_s);
}

} // namespace zentri
