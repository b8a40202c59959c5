// How a tweak entry's fields correspond to the entry editor's controls, both ways: the entry the
// controls describe when it is added or saved, and the controls filled from an entry when it is loaded.
#include "LabeledEdit.h"
#include "Unit1.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Positions in the kind list whose minimum field stands for something else.
constexpr int kUidListPosition = kViewUidList - kViewCodeBase; // the separator's character code
constexpr int kPathPosition = kViewPath - kViewCodeBase;       // 0 a file, 1 a folder

// A list position from a stored code; a code no item answers to selects nothing.
int ListPosition(std::int32_t code, int base, const QComboBox* list)
{
    const qint64 position = qint64{code} - base;
    return position >= 0 && position < list->count() ? static_cast<int>(position) : -1;
}

// The separator field shows the character of a stored code. Code 0 means no separator was given,
// and a code no UTF-16 character has shows none either, rather than a NUL or a cut-off character.
QString SeparatorText(std::int32_t code)
{
    if (code <= 0 || code > 0xFFFF)
        return QString();
    return QString(QChar(static_cast<char16_t>(code)));
}

QString SeparatorCode(const QString& separator)
{
    return separator.isEmpty() ? u"0"_s : QString::number(separator.front().unicode());
}

QString LineText(const TListBox* list, int line)
{
    const QListWidgetItem* item = list->item(line);
    if (!item)
        throw ListIndexError(line);
    return item->text();
}

// The repository file keeps a description's line breaks as CR LF, as the plugins made for the
// phone carry them; the field shows any break, CR LF, a lone CR or a lone LF, as its own.
QString WithFieldBreaks(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString WithCrLf(const QString& text)
{
    return WithFieldBreaks(text).replace(u"\n"_s, u"\r\n"_s);
}

} // namespace

TRepo TForm1::EntryFromEditor() const
{
    const int kind = KeyView->currentIndex();
    TRepo entry;
    entry.iName = TweakName->text();
    entry.iDescription = WithCrLf(TweakDescr->toPlainText());
    entry.iUid = RepUID->text();
    entry.iKey = RepKey->text();
    entry.iType = QString::number(KeyType->currentIndex() + kTypeCodeBase);
    entry.iViewType = QString::number(kind + kViewCodeBase);
    if (kind == kUidListPosition)
        entry.iMinValue = SeparatorCode(LabeledEdit1->text());
    else if (kind == kPathPosition)
        entry.iMinValue = QString::number(ComboBox1->currentIndex());
    else
        entry.iMinValue = MinValue->text();
    const bool noMaximum = kind == kUidListPosition || kind == kPathPosition;
    entry.iMaxValue = noMaximum ? u"0"_s : MaxValue->text();
    // Choices only while they are in use; the lists keep their lines when they are not.
    if (isCombo->isChecked()) {
        for (int line = 0; line < ComboListNames->count(); ++line)
            entry.iComboElements.append({LineText(ComboListNames, line), LineText(ComboListValues, line)});
    }
    entry.iNumOfCombo = QString::number(entry.iComboElements.size());
    return entry;
}

void TForm1::LoadEntry(const TRepo& entry)
{
    SetFieldText(TweakName, entry.iName);
    SetMemoText(TweakDescr, WithFieldBreaks(entry.iDescription));
    SetFieldText(RepUID, entry.iUid);
    SetFieldText(RepKey, entry.iKey);

    // Code selects, so the kind rule runs only once everything is in place.
    KeyType->setCurrentIndex(ListPosition(ValueToInt(entry.iType), kTypeCodeBase, KeyType));
    KeyView->setCurrentIndex(ListPosition(ValueToInt(entry.iViewType), kViewCodeBase, KeyView));
    const int kind = KeyView->currentIndex();
    if (kind == kUidListPosition) {
        SetFieldText(LabeledEdit1, SeparatorText(ValueToInt(entry.iMinValue)));
    } else if (kind == kPathPosition) {
        ComboBox1->setCurrentIndex(ListPosition(ValueToInt(entry.iMinValue), 0, ComboBox1));
    } else {
        SetFieldText(MinValue, entry.iMinValue);
        SetFieldText(MaxValue, entry.iMaxValue);
    }

    SetComboNum(entry.iNumOfCombo);
    SetFieldText(NewComboName, QString());
    ComboListNames->clear();
    ComboListValues->clear();
    if (entry.iNumOfCombo == u"0"_s) {
        SetChecked(isCombo, false);
        return;
    }
    SetChecked(isCombo, true);
    const std::int32_t count = ValueToInt(entry.iNumOfCombo);
    for (std::int32_t j = 0; j < count; ++j) {
        // An entry never promises more choices than it holds; if one did, say so instead of reading past them.
        if (j >= entry.iComboElements.size())
            throw ListIndexError(j);
        ComboListNames->addItem(entry.iComboElements[j].iDescription);
        ComboListValues->addItem(entry.iComboElements[j].iValue);
    }
    // The first choice is selected and in the fields, so the group's «Сохранить» replaces it with
    // what the fields show.
    ComboListNames->SelectLine(0);
    FollowChoiceSelection(ComboListNames, ComboListValues);
    SetComboNum(entry.iNumOfCombo);
}

} // namespace zentri
