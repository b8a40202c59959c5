// Message boxes over the active window (or the screen, before the main window is shown).
#include "MessageBoxPrompts.h"

#include "base/Error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Plain buttons, as the classic boxes have: some desktop themes put a glyph on each.
void DropGlyphs(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

// The details under the message: which file, and why. Qt wraps them to the width the message
// itself needs, which for a short message such as "Готово!" is a narrow column; the box grows to
// fit a line of up to about sixty characters instead, and wider still for a piece Qt cannot break
// (a long file name between two "/"), as far as the screen allows.
void SetDetails(QMessageBox& box, const QString& details)
{
    box.setInformativeText(details);
    if (details.isEmpty())
        return;
    auto* label = box.findChild<QLabel*>(u"qt_msgbox_informativelabel"_s);
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widestLine = 0;
    int widestPiece = 0;
    for (const QString& line : details.split(u'\n')) {
        widestLine = std::max(widestLine, metrics.horizontalAdvance(line));
        static const QRegularExpression breaks(u"[ /]"_s);
        for (const QString& piece : line.split(breaks))
            widestPiece = std::max(widestPiece, metrics.horizontalAdvance(piece + u'/'));
    }
    int width = std::max(std::min(widestLine, metrics.averageCharWidth() * 60), widestPiece);
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    label->setMinimumWidth(width + 1);
}

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                const QString& details = QString(),
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, u"Zentri DevizaV"_s, text, buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    SetDetails(box, details);
    DropGlyphs(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

// A plain message has no icon: only the error box and the confirmation carry one.
void MessageBoxPrompts::ShowMessage(const QString& text, const QString& details)
{
    Ask(QMessageBox::NoIcon, text, QMessageBox::Ok, details);
}

void MessageBoxPrompts::ShowError(const QString& message, const QString& details)
{
    Ask(QMessageBox::Critical, ErrorDisplayText(message), QMessageBox::Ok, details);
}

void MessageBoxPrompts::ShowSaved(const QString& text, const QString& packagePath)
{
    QMessageBox box(QMessageBox::NoIcon, u"Zentri DevizaV"_s, text, QMessageBox::Ok, QApplication::activeWindow());
    SetDetails(box, QDir::toNativeSeparators(packagePath));
    // The path can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* show = box.addButton(u"Показать в папке"_s, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the close button mean OK, as in a box with OK alone.
    box.setEscapeButton(QMessageBox::Ok);
    DropGlyphs(box);
    box.exec();
    if (box.clickedButton() == show)
        m_showFolder(QFileInfo(packagePath).absolutePath());
}

void MessageBoxPrompts::ShowFolderOnDesktop(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

FileFailureAnswer MessageBoxPrompts::AskFileFailure(const QString& text)
{
    // A confirmation box: the question icon. Enter stops the work: a failure that lasts (a damaged
    // file in a package) must not be retried for as long as Enter is held, and skipping the file
    // would go on without it (a save would write a package that lacks it), while stopping leaves
    // things as they were before the work began.
    switch (Ask(QMessageBox::Question, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QString(),
                QMessageBox::Abort)) {
    case QMessageBox::Retry: return FileFailureAnswer::Retry;
    case QMessageBox::Ignore: return FileFailureAnswer::Ignore;
    default: // Abort, and closing the box with Escape or its close button
        return FileFailureAnswer::Abort;
    }
}

} // namespace zentri
