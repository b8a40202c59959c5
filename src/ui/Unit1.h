// TForm1: the main window of the editor.
#pragma once

#include <QWidget>

namespace zentri {

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const QString& programFolder, QWidget* parent = nullptr);

private:
    QString m_programFolder;
};

} // namespace zentri
