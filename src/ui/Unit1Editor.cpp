// The tweak entry editor's handlers: add, save, delete, load and move entries of the tweak list,
// the presentation kind rule and the choice group switch.
#include "LabeledEdit.h"
#include "Unit1.h"
#include "base/Prompts.h"
#include "model/Codes.h"
#include "model/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Kind list positions (a kind's code less one) and type list positions (a type's code less 253).
constexpr int kUidListKind = kViewUidList - kViewCodeBase;
constexpr int kPathKind = kViewPath - kViewCodeBase;
constexpr int kBitmaskKind = kViewBitmask - kViewCodeBase;
constexpr int kProgramUidKind = kViewProgramUid - kViewCodeBase;
constexpr int kSliderKind = kViewSlider - kViewCodeBase;
constexpr int kStringType = kTypeString - kTypeCodeBase;
constexpr int kIntegerType = kTypeInteger - kTypeCodeBase;

// The next key: the key as a 32-bit number plus one, wrapping as the stored number does.
QString NextKey(const QString& key)
{
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(ValueToInt(key)) + 1u));
}

} // namespace

bool TForm1::EditorComplete()
{
    // The minimum and maximum count even while the kind hides them.
    const bool emptyField = TweakName->text().isEmpty() || TweakDescr->toPlainText().isEmpty() ||
                            RepUID->text().isEmpty() || RepKey->text().isEmpty() || MinValue->text().isEmpty() ||
                            MaxValue->text().isEmpty();
    if (emptyField || (isCombo->isChecked() && ComboListNames->count() == 0)) {
        m_prompts.ShowMessage(u"Заполните все поля!"_s);
        return false;
    }
    return true;
}

void TForm1::Button4Click()
{
    if (!EditorComplete())
        return;
    Repos.Append(EntryFromEditor());
    if (IncKey->isChecked())
        SetFieldText(RepKey, NextKey(RepKey->text()));
    // The new entry is in the fields already; selecting its line loads nothing.
    RepoList->SelectLine(RepoList->count() - 1);
    SetEntrySignal(false);
}

void TForm1::Button6Click()
{
    const int line = RepoList->SelectedLine();
    if (line < 0 || !EditorComplete())
        return;
    Repos.Replace(line, EntryFromEditor());
    SetEntrySignal(false);
}

void TForm1::Button3Click()
{
    const int line = RepoList->SelectedLine();
    if (line < 0 || Repos.IsEmpty())
        return;
    Repos.Delete(line);
    RepoList->SelectLine(-1);
    ClearEditor();
}

void TForm1::RepoListClick()
{
    const int line = RepoList->SelectedLine();
    if (line >= 0)
        LoadEntry(Repos.At(line));
    KeyViewChange();
}

void TForm1::KeyViewChange()
{
    RepUIDChange();
    const int kind = KeyView->currentIndex();
    for (QWidget* field : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8),
                           static_cast<QWidget*>(MinValue), static_cast<QWidget*>(MaxValue)})
        field->setVisible(kind != kUidListKind && kind != kPathKind);
    LabeledEdit1->setVisible(kind == kUidListKind);
    Label15->setVisible(kind == kPathKind);
    ComboBox1->setVisible(kind == kPathKind);

    // Only the plain kind leaves the choice to the user; a bitmask is made of its choices.
    if (kind == kUidListKind || kind == kPathKind || kind == kProgramUidKind || kind == kSliderKind) {
        SetChecked(isCombo, false);
        isCombo->setEnabled(false);
    } else if (kind == kBitmaskKind) {
        SetChecked(isCombo, true);
        isCombo->setEnabled(false);
    } else {
        isCombo->setEnabled(true);
    }

    // A UID list and a path are strings; the numeric kinds are integers. The user may still pick
    // another type afterwards.
    if (kind == kUidListKind || kind == kPathKind)
        KeyType->setCurrentIndex(kStringType);
    else if (kind == kBitmaskKind || kind == kProgramUidKind || kind == kSliderKind)
        KeyType->setCurrentIndex(kIntegerType);
}

void TForm1::isComboClick()
{
    RepUIDChange();
    const bool choices = isCombo->isChecked();
    GroupBox1->setEnabled(choices);
    SetOuterWidth(choices ? kWideWidth : kNarrowWidth);
}

void TForm1::MoveSelectedEntry(int step)
{
    const int line = RepoList->SelectedLine();
    const int target = line + step;
    if (line < 0 || RepoList->count() < 2 || target < 0 || target >= RepoList->count())
        return;
    Repos.Swap(line, target);
    RepoList->SelectLine(target);
}

void TForm1::SpinButton1UpClick()
{
    MoveSelectedEntry(-1);
}

void TForm1::SpinButton1DownClick()
{
    MoveSelectedEntry(1);
}

} // namespace zentri
