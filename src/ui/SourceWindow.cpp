// The source window: a resizable window at the top left of the screen around one text field.
#include "SourceWindow.h"

#include "WindowFonts.h"
#include "WindowIcon.h"
#include "WindowPalette.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zentri {

SourceWindow::SourceWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    LoadWindowFonts();
    setObjectName(u"SourceWindow"_s);
    setWindowTitle(u"Form2"_s);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    setPalette(ClassicPalette());
    resize(400, 564);
    move(0, 0);

    sourceText = new QPlainTextEdit(this);
    sourceText->setObjectName(u"sourceText"_s);
    sourceText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    sourceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sourceText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection stays visible while another window has the focus.
    QPalette palette = sourceText->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    sourceText->setPalette(palette);

    // 399 x 563 in the 400 x 564 window, growing and shrinking with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 1);
    layout->addWidget(sourceText);
}

} // namespace zentri
