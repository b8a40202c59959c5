// The main window's two unsaved-change marks, the text handlers that hand the editor's texts to the entry
// editor model, and the filters that keep the fields to what they may hold: no line breaks in the
// descriptions, a hexadecimal plugin UID.
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "base/HexDigit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QColor kSignalGreen(0, 128, 0);
const QColor kSignalRed(255, 0, 0);

// The longest plugin UID: five hexadecimal digits after the fixed "fac".
constexpr qsizetype kPluginUidDigits = 5;
constexpr char16_t kBackspace = 8;
constexpr char16_t kCarriageReturn = 13;

void PaintCaption(QPushButton* button, bool bold, const QColor& colour)
{
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    // A disabled button keeps the style's grey caption; the colour shows while it takes input.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(palette);
}

// A save button green and its add button red while its unsaved mark is on; both regular otherwise.
void PaintSignal(QPushButton* save, QPushButton* add, bool on, const QColor& windowText)
{
    PaintCaption(save, on, on ? kSignalGreen : windowText);
    PaintCaption(add, on, on ? kSignalRed : windowText);
}

} // namespace

void MainWindow::SetEntryUnsaved(bool on)
{
    PaintSignal(saveEntryButton, addEntryButton, on, palette().color(QPalette::Active, QPalette::WindowText));
}

void MainWindow::SetChoiceUnsaved(bool on)
{
    PaintSignal(saveChoiceButton, addChoiceButton, on, palette().color(QPalette::Active, QPalette::WindowText));
}

// Only the text that changed changes the model; the others are handed over unchanged.
void MainWindow::EntryFieldChanged()
{
    m_editor.EditText(EntryText::Name, entryNameEdit->text());
    m_editor.EditText(EntryText::Uid, repositoryUidEdit->text());
    m_editor.EditText(EntryText::Key, keyEdit->text());
    m_editor.EditText(EntryText::Minimum, minimumEdit->text());
    m_editor.EditText(EntryText::Maximum, maximumEdit->text());
}

// Read only when it changed: the field gives back a loaded description's no-break spaces as
// plain ones, which only an edit of the description should bring in.
void MainWindow::EntryDescriptionChanged()
{
    m_editor.EditText(EntryText::Description, entryDescriptionEdit->toPlainText());
}

void MainWindow::ChoiceFieldChanged()
{
    m_editor.EditChoiceText(ChoiceText::Label, choiceLabelEdit->text());
    m_editor.EditChoiceText(ChoiceText::Value, choiceValueEdit->text());
}

void MainWindow::SeparatorChanged()
{
    m_editor.EditText(EntryText::Separator, separatorEdit->text());
}

void MainWindow::DescriptionKeyPressed(QChar& key)
{
    // Descriptions are one paragraph each: Enter adds no line.
    if (key == QChar(kCarriageReturn))
        key = QChar();
}

void MainWindow::LimitPluginUidEdits()
{
    // A paste or a drop is refused whole when the field would then hold anything but up to five
    // hexadecimal digits, as each character typing would have refused. A UID a package brought
    // in is the program's text, not an edit, and stays as it came.
    const QRegularExpression digits(u"[0-9A-Fa-f]{0,%1}"_s.arg(kPluginUidDigits));
    pluginUidEdit->setValidator(new QRegularExpressionValidator(digits, pluginUidEdit));
}

void MainWindow::PluginUidKeyPressed(QChar& key)
{
    if (key == QChar(kBackspace))
        return;
    // A digit typed over selected digits replaces them, so a full field takes it.
    const qsizetype kept = pluginUidEdit->text().size() - pluginUidEdit->selectedText().size();
    if (kept >= kPluginUidDigits || HexDigitValue(key) < 0)
        key = QChar();
}

} // namespace zentri
