// The choice group's handlers: add, replace and delete a choice, the two lists kept on one line,
// and the range rule that refills the entry's minimum and maximum from the choices.
#include "Unit1.h"
#include "base/Error.h"
#include "model/ChoicePairs.h"
#include "model/Codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr int kPlainKind = kViewPlain - kViewCodeBase;
constexpr int kBitmaskKind = kViewBitmask - kViewCodeBase;

QString SelectedText(const TListBox* list)
{
    const int line = list->SelectedLine();
    if (line < 0)
        throw ListIndexError(line);
    return list->item(line)->text();
}

QStringList Lines(const TListBox* list)
{
    QStringList lines;
    for (int line = 0; line < list->count(); ++line)
        lines.append(list->item(line)->text());
    return lines;
}

void AppendAndSelect(TListBox* list, const QString& text)
{
    list->addItem(text);
    list->SelectLine(list->count() - 1);
}

// Deletes the line; the line that takes its place, or the new last line, is selected.
void DeleteLine(TListBox* list, int line)
{
    if (line >= 0 && line < list->count()) {
        delete list->takeItem(line);
        if (list->count() > 0 && line >= list->count())
            line = list->count() - 1;
    }
    list->SelectLine(line);
}

} // namespace

void TForm1::Button1Click()
{
    // One more than an entry can hold would only be refused when the package is saved.
    if (ComboListNames->count() >= kMaxChoices)
        throw Error(u"Вариант не добавлен: вариантов выбора было бы %1, а их может быть не больше %2."_s
                        .arg(ComboListNames->count() + 1)
                        .arg(kMaxChoices));
    AppendAndSelect(ComboListNames, NewComboName->text());
    AppendAndSelect(ComboListValues, NewComboValue->text());
    SetComboNum(QString::number(ComboListValues->count()));
    if (CheckBox2->isChecked())
        SetFieldText(NewComboValue, NextChoiceValue(NewComboValue->text()));
    RunRangeRule();
    SetChoiceSignal(false);
    RepUIDChange();
}

// A label and its value share one line of the two lists: the labels' selected line names the
// pair for both, so a choice is always replaced and deleted whole.
void TForm1::Button7Click()
{
    const int line = ComboListNames->SelectedLine();
    if (line >= 0 && line < ComboListValues->count()) {
        ComboListNames->item(line)->setText(NewComboName->text());
        ComboListValues->item(line)->setText(NewComboValue->text());
    }
    RunRangeRule();
    SetChoiceSignal(false);
    RepUIDChange();
}

void TForm1::Button2Click()
{
    const int line = ComboListNames->SelectedLine();
    DeleteLine(ComboListNames, line);
    DeleteLine(ComboListValues, line);
    // The choice now selected is the one the group's «Сохранить» would replace: the fields show it.
    FollowChoiceSelection(ComboListNames, ComboListValues);
    SetComboNum(QString::number(ComboListValues->count()));
    RunRangeRule();
    RepUIDChange();
}

void TForm1::FollowChoiceSelection(const TListBox* list, TListBox* other)
{
    const int line = list->SelectedLine();
    other->SelectLine(line);
    if (line < 0)
        return;
    SetFieldText(NewComboName, SelectedText(ComboListNames));
    SetFieldText(NewComboValue, SelectedText(ComboListValues));
}

void TForm1::ComboListNamesKeyDown()
{
    FollowChoiceSelection(ComboListNames, ComboListValues);
}

void TForm1::ComboListNamesMouseDown()
{
    FollowChoiceSelection(ComboListNames, ComboListValues);
}

void TForm1::ComboListValuesKeyDown()
{
    FollowChoiceSelection(ComboListValues, ComboListNames);
}

void TForm1::ComboListValuesMouseDown()
{
    FollowChoiceSelection(ComboListValues, ComboListNames);
}

void TForm1::ComboListNamesClick()
{
    FollowChoiceSelection(ComboListNames, ComboListValues);
}

void TForm1::ComboListValuesClick()
{
    FollowChoiceSelection(ComboListValues, ComboListNames);
}

void TForm1::SetComboNum(const QString& count)
{
    ComboNum->setText(count);
    // The label was laid out for one digit; from 10 choices on it would cut the number.
    ComboNum->resize(ComboNum->sizeHint().width(), ComboNum->height());
}

void TForm1::RunRangeRule()
{
    const int kind = KeyView->currentIndex();
    const QStringList values = Lines(ComboListValues);
    if (kind == kPlainKind) {
        // The bounds start crossed, so the first value moves each; texts stay as written.
        SetFieldText(MaxValue, u"-100"_s);
        SetFieldText(MinValue, u"100"_s);
        for (const QString& value : values) {
            if (ChoiceValueToInt(value) < ChoiceValueToInt(MinValue->text()))
                SetFieldText(MinValue, value);
        }
        for (const QString& value : values) {
            if (ChoiceValueToInt(value) > ChoiceValueToInt(MaxValue->text()))
                SetFieldText(MaxValue, value);
        }
    } else if (kind == kBitmaskKind) {
        // Room for every combination of the choices' bits.
        SetFieldText(MinValue, u"0"_s);
        SetFieldText(MaxValue, BitmaskMaximum(values.size()));
    }
    if (ChoiceValueToInt64(MaxValue->text()) > kLargestMaximum)
        SetFieldText(MaxValue, QString::fromUtf16(kLargestMaximumText));
}

} // namespace zentri
