// The main window's handlers of the source view, the SDK conversion and the file association.
#include "MainWindow.h"
#include "SourceWindow.h"
#include "package/SdkConversion.h"
#include "platform/FileAssociation.h"
#include "repository/RepositorySource.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The memo's text as lines: an empty memo holds none, and a text ending in a line break ends
// with an empty line, as the source view wrote it.
QStringList TextLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

// Renders the tweak list as the repository's text source into the source window. A text that
// does not convert stops the rendering: the lines so far stay, the window is not shown.
void MainWindow::ShowSourceClicked()
{
    QStringList lines;
    m_sourceWindow->sourceText->clear();
    try {
        RenderRepositorySource(tweaks.Entries(), lines);
    } catch (...) {
        m_sourceWindow->sourceText->setPlainText(lines.join(u'\n'));
        throw;
    }
    m_sourceWindow->sourceText->setPlainText(lines.join(u'\n'));
    if (!lines.isEmpty())
        buildWithSdkButton->setEnabled(true);
    m_sourceWindow->move(0, 0);
    m_sourceWindow->show();
}

// Builds the repository file with the selected SDK's converter from the source window's text,
// as the user may have edited it.
void MainWindow::BuildWithSdkClicked()
{
    const QString sdkRoot = sdkList->currentIndex() >= 0 ? sdkList->currentText() : QString();
    TellConversionOutcome(
        ConvertWithSdk(m_pluginsFolder, sdkRoot, HeaderFromFields(), TextLines(m_sourceWindow->sourceText)), m_prompts);
}

// Registers the editor as the program that opens ".zrk" packages for this user.
void MainWindow::AssociateClicked()
{
    AssociatePackages(QCoreApplication::applicationFilePath());
}

} // namespace zentri
