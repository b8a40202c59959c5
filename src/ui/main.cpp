// Start-up: the application with its title, the program folder (or why there is none), the main
// window (which opens a package named on the command line before it is shown), the hidden source
// window, the event loop.
#include "FileOpenDialog.h"
#include "MessageBoxPrompts.h"
#include "QtTranslation.h"
#include "Unit1.h"
#include "Unit2.h"
#include "base/Error.h"
#include "platform/ProgramFolder.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Zentri DevizaV"_s);
    QApplication::setApplicationDisplayName(u"Zentri DevizaV"_s);
    zentri::LoadQtTranslation();

    zentri::MessageBoxPrompts prompts;
    zentri::FileOpenDialog openDialog;
    // Without a folder for the plugins the window could do nothing; the user is told why.
    QString programFolder;
    try {
        programFolder = zentri::ProgramFolder(QCoreApplication::applicationFilePath());
    } catch (const zentri::Error& error) {
        prompts.ShowError(error.Message());
        return 1;
    }

    zentri::TForm1 form1(programFolder, QCoreApplication::arguments().mid(1), prompts, openDialog);
    zentri::TForm2 form2;
    // Closing the main window ends the program, whether or not the source window is open.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    form1.AttachSourceWindow(&form2);

    form1.show();
    return QApplication::exec();
}
