// Message boxes over the active window (or the screen, before the main window is shown).
#include "MessageBoxPrompts.h"

#include "base/ElidedText.h"
#include "base/Error.h"
#include "platform/FolderViewer.h"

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
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Plain buttons, as the classic boxes have: some desktop themes put a glyph on each.
void DropGlyphs(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

// The widest a piece of text that Qt cannot break (a long file name between two "/") may be.
int WidestAllowed(const QWidget& box)
{
    const QScreen* screen = box.screen();
    return screen ? screen->availableGeometry().width() * 3 / 4 : 600;
}

// The text, cut as every message is (ElidedMessage), with each piece Qt cannot break that is
// wider than maxWidth shortened in its middle, so the box shows it whole instead of cutting a
// line off at its edge.
QString FittingText(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    QString fitted;
    QString piece;
    const auto flush = [&] {
        fitted +=
            metrics.horizontalAdvance(piece) > maxWidth ? metrics.elidedText(piece, Qt::ElideMiddle, maxWidth) : piece;
        piece.clear();
    };
    for (const QChar c : ElidedMessage(text)) {
        piece += c;
        if (c == u' ' || c == u'/' || c == u'\n')
            flush();
    }
    flush();
    return fitted;
}

// The width of the widest piece of the text that Qt cannot break, and of its widest line.
std::pair<int, int> WidestPieceAndLine(const QString& text, const QFontMetrics& metrics)
{
    int widestLine = 0;
    int widestPiece = 0;
    for (const QString& line : text.split(u'\n')) {
        widestLine = std::max(widestLine, metrics.horizontalAdvance(line));
        static const QRegularExpression breaks(u"[ /]"_s);
        for (const QString& piece : line.split(breaks))
            widestPiece = std::max(widestPiece, metrics.horizontalAdvance(piece + u'/'));
    }
    return {widestPiece, widestLine};
}

// Puts the text in the box by `put`, with each piece too wide for the box's label of that name
// shortened (FittingText), and gives that label with the text it shows. A box without such a
// label gets the text only cut as every message is, and no label is given.
std::pair<QLabel*, QString> PutFittingText(QMessageBox& box, const QString& labelName,
                                           void (QMessageBox::*put)(const QString&), const QString& text)
{
    auto* label = box.findChild<QLabel*>(labelName);
    if (!label) {
        (box.*put)(ElidedMessage(text));
        return {nullptr, QString()};
    }
    QString fitted = FittingText(text, QFontMetrics(label->font()), WidestAllowed(box));
    (box.*put)(fitted);
    return {label, std::move(fitted)};
}

// The message itself: Qt wraps a long one to a column of its own choosing, and the label grows
// to fit its widest piece that Qt cannot break.
void SetText(QMessageBox& box, const QString& text)
{
    const auto [label, fitted] = PutFittingText(box, u"qt_msgbox_label"_s, &QMessageBox::setText, text);
    if (label)
        label->setMinimumWidth(WidestPieceAndLine(fitted, QFontMetrics(label->font())).first + 1);
}

// The details under the message: which file, and why. Qt wraps them to the width the message
// itself needs, which for a short message such as "Готово!" is a narrow column; the box grows to
// fit a line of up to about sixty characters instead, and wider still for a piece Qt cannot break
// (a long file name between two "/"), as far as the screen allows; a piece wider still is shortened.
void SetDetails(QMessageBox& box, const QString& text)
{
    box.setInformativeText(text);
    if (text.isEmpty())
        return;
    const auto [label, details] =
        PutFittingText(box, u"qt_msgbox_informativelabel"_s, &QMessageBox::setInformativeText, text);
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    const auto [widestPiece, widestLine] = WidestPieceAndLine(details, metrics);
    const int width = std::max(std::min(widestLine, metrics.averageCharWidth() * 60), widestPiece);
    label->setMinimumWidth(std::min(width, WidestAllowed(box)) + 1);
}

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                const QString& details = QString(),
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, u"Zentri DevizaV"_s, QString(), buttons, QApplication::activeWindow());
    SetText(box, text);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    SetDetails(box, details);
    DropGlyphs(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A question whose buttons carry the program's own Russian captions, whatever translation of Qt
// is loaded; Escape and the close button give escapeButton.
QMessageBox::StandardButton AskQuestion(const QString& text, const QString& details,
                                        const QList<std::pair<QMessageBox::StandardButton, QString>>& buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(QMessageBox::Question, u"Zentri DevizaV"_s, QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    SetText(box, text);
    for (const auto& [button, caption] : buttons)
        box.addButton(button)->setText(caption);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    SetDetails(box, details);
    DropGlyphs(box);
    box.exec();
    return box.standardButton(box.clickedButton());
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
    QMessageBox box(QMessageBox::NoIcon, u"Zentri DevizaV"_s, QString(), QMessageBox::Ok, QApplication::activeWindow());
    SetText(box, text);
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
    // A desktop without a file manager would show nothing at all: it is told instead.
    QString reason = NoFolderViewerReason();
    if (reason.isEmpty() && !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        reason = u"программа xdg-open не запустилась"_s;
    if (!reason.isEmpty())
        MessageBoxPrompts().ShowMessage(
            u"Не удалось показать папку «%1»: %2."_s.arg(QDir::toNativeSeparators(folder), reason));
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

bool MessageBoxPrompts::AskReplacePackage(const QString& text, const QString& details)
{
    return AskQuestion(text, details, {{QMessageBox::Yes, u"Да"_s}, {QMessageBox::No, u"Нет"_s}}, QMessageBox::No,
                       QMessageBox::No) == QMessageBox::Yes;
}

SaveChangesAnswer MessageBoxPrompts::AskSaveChanges(const QString& text, const QString& details)
{
    switch (AskQuestion(text, details,
                        {{QMessageBox::Save, u"Сохранить"_s},
                         {QMessageBox::Discard, u"Не сохранять"_s},
                         {QMessageBox::Cancel, u"Отмена"_s}},
                        QMessageBox::Save, QMessageBox::Cancel)) {
    case QMessageBox::Save: return SaveChangesAnswer::Save;
    case QMessageBox::Discard: return SaveChangesAnswer::Discard;
    default: // Отмена, and closing the box with Escape or its close button
        return SaveChangesAnswer::Cancel;
    }
}

} // namespace zentri
