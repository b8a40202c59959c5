// The source window: a resizable window at the top left of the screen around one text field.
#include "Unit2.h"

#include "WindowFonts.h"
#include "WindowIcon.h"
#include "WindowPalette.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zentri {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    LoadWindowFonts();
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Form2"_s);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    setPalette(ClassicPalette());
    resize(400, 564);
    move(0, 0);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection stays visible while another window has the focus.
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Memo1->setPalette(palette);

    // 399 x 563 in the 400 x 564 window, growing and shrinking with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 1);
    layout->addWidget(Memo1);
}

} // namespace zentri
