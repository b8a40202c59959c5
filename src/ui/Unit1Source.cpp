// The main window's handlers of the source view, the SDK conversion and the file association.
#include "Unit1.h"
#include "Unit2.h"
#include "files/RepositorySource.h"
#include "files/SdkConversion.h"
#include "platform/FileAssociation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The memo's text as lines: an empty memo holds none, and a text ending in a line break ends
// with an empty line, as the source view wrote it.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

// Renders the tweak list as the repository's text source into the source window. A text that
// does not convert stops the rendering: the lines so far stay, the window is not shown.
void TForm1::Button10Click()
{
    QStringList lines;
    m_form2->Memo1->clear();
    try {
        RenderRepositorySource(Repos.Entries(), lines);
    } catch (...) {
        m_form2->Memo1->setPlainText(lines.join(u'\n'));
        throw;
    }
    m_form2->Memo1->setPlainText(lines.join(u'\n'));
    if (!lines.isEmpty())
        Button5->setEnabled(true);
    m_form2->move(0, 0);
    m_form2->show();
}

// Builds the repository file with the selected SDK's converter from the source window's text,
// as the user may have edited it.
void TForm1::Button5Click()
{
    const QString sdkRoot = SDKList->currentIndex() >= 0 ? SDKList->currentText() : QString();
    ConvertWithSdk(m_programFolder, sdkRoot, HeaderFromFields(), MemoLines(m_form2->Memo1), m_prompts);
}

// Registers the editor as the program that opens ".zrk" packages for this user.
void TForm1::Button13Click()
{
    AssociatePackages(QCoreApplication::applicationFilePath());
}

} // namespace zentri
