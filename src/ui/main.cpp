// Start-up: the application with its title, the main window, the event loop.
#include "Unit1.h"
#include "platform/ProgramFolder.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Zentri DevizaV"_s);

    zentri::TForm1 form1(zentri::ProgramFolder(QApplication::applicationFilePath()));
    form1.show();
    return QApplication::exec();
}
