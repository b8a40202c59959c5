// Message boxes over the active window (or the screen, before the main window is shown).
#include "MessageBoxPrompts.h"

#include "base/Error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, u"Zentri DevizaV"_s, text, buttons, QApplication::activeWindow());
    // Plain buttons, as the classic boxes have: some desktop themes put a glyph on each.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

// A plain message has no icon: only the error box and the confirmation carry one.
void MessageBoxPrompts::ShowMessage(const QString& text)
{
    Ask(QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void MessageBoxPrompts::ShowError(const QString& message)
{
    Ask(QMessageBox::Critical, ErrorDisplayText(message), QMessageBox::Ok);
}

FileFailureAnswer MessageBoxPrompts::AskFileFailure(const QString& text)
{
    // A confirmation box: the question icon.
    switch (Ask(QMessageBox::Question, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)) {
    case QMessageBox::Retry: return FileFailureAnswer::Retry;
    case QMessageBox::Ignore: return FileFailureAnswer::Ignore;
    default: // Abort, and closing the box with Escape or its close button
        return FileFailureAnswer::Abort;
    }
}

} // namespace zentri
