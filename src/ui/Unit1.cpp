// The main window: for now its frame, captioned with the program's title.
#include "Unit1.h"

using namespace Qt::StringLiterals;

namespace zentri {

TForm1::TForm1(const QString& programFolder, QWidget* parent) : QWidget(parent), m_programFolder(programFolder)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Zentri DevizaV"_s);
    setFixedSize(477, 480);
}

} // namespace zentri
