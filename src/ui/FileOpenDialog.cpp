// Qt's modal file dialog, over the window that is active when it is asked.
#include "FileOpenDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace zentri {

std::optional<QString> FileOpenDialog::AskFileName(const QString& start, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), start, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace zentri
