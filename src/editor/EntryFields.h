// The entry editor's fields as plain values, what each presentation kind does to them, and the
// tweak entry they stand for.
#pragma once

#include "model/Codes.h"
#include "model/TweakEntry.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace zentri {

// The texts of the entry editor the user types.
enum class EntryText
{
    Name,
    Description, // one paragraph per line, with the field's own line breaks (LF)
    Uid,
    Key,
    Minimum,
    Maximum,
    Separator, // a UID list's one separator character
};

// Positions in the kind list (a kind's code less one) and the type list (a type's code less 253).
inline constexpr int kPlainKind = kViewPlain - kViewCodeBase;
inline constexpr int kUidListKind = kViewUidList - kViewCodeBase;
inline constexpr int kPathKind = kViewPath - kViewCodeBase;
inline constexpr int kBitmaskKind = kViewBitmask - kViewCodeBase;
inline constexpr int kProgramUidKind = kViewProgramUid - kViewCodeBase;
inline constexpr int kSliderKind = kViewSlider - kViewCodeBase;
inline constexpr int kRealType = kTypeReal - kTypeCodeBase;
inline constexpr int kStringType = kTypeString - kTypeCodeBase;
inline constexpr int kIntegerType = kTypeInteger - kTypeCodeBase;

// What the editor's fields hold; a new editor starts with an entry that is complete already.
struct EntryFields
{
    QString name = QStringLiteral("Твик =)");
    QString description = QStringLiteral("Твикнутое описание =)");
    QString uid = QStringLiteral("0x12345678");
    QString key = QStringLiteral("1");
    int type = kIntegerType; // position in the type list, -1 for none
    int kind = kPlainKind;   // position in the kind list, -1 for none
    QString minimum = QStringLiteral("0");
    QString maximum = QStringLiteral("0x7fffffff");
    QString separator;  // shown for a UID list in place of the minimum
    int pathTarget = 0; // shown for a path in place of the minimum: 0 a file, 1 a folder
    bool useChoices = false;

    QString& Text(EntryText field);
    const QString& Text(EntryText field) const;

    friend bool operator==(const EntryFields&, const EntryFields&) = default;
};

// Which fields a kind shows in the row of the minimum: the minimum and maximum, the separator or
// the file-or-folder choice.
struct KindFields
{
    bool range = true;
    bool separator = false;
    bool pathTarget = false;

    friend bool operator==(const KindFields&, const KindFields&) = default;
};
KindFields FieldsOfKind(int kind);

// Whether a kind lets the user decide on choices: only the plain kind (and no kind) does; a
// bitmask is made of its choices, the other kinds have none.
enum class KindChoices
{
    Free,
    Off,
    On,
};
KindChoices ChoicesOfKind(int kind);

// The value type a kind sets when it is picked: a UID list and a path are strings, the numeric
// kinds integers. The plain kind leaves the type to the user.
std::optional<int> TypeOfKind(int kind);

// True when no field is empty (the minimum and maximum count even while the kind hides them) and
// choices, when they are used, are there.
bool IsComplete(const EntryFields& fields, qsizetype choices);

// The tweak entry the fields and choices stand for: the kind's parameter in the minimum for a UID
// list (the separator's character code) and a path (0 or 1), and the choices only while used.
TweakEntry ComposeEntry(const EntryFields& fields, const QList<TweakChoice>& choices);

// A stored position code as a list position: -1 for a code no item of a list this long answers to.
int ListPosition(std::int32_t code, int base, int count);

// The separator field shows the character of a stored code. Code 0 means no separator was given,
// and a code no UTF-16 character has shows none either, rather than a NUL or a cut-off character.
QString SeparatorText(std::int32_t code);

// The repository file keeps a description's line breaks as CR LF, as the plugins made for the
// phone carry them; the field shows any break, CR LF, a lone CR or a lone LF, as its own.
QString WithFieldBreaks(QString text);
QString WithCrLf(const QString& text);

} // namespace zentri
