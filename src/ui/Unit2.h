// TForm2: the source window, which shows one text in an editable field that fills it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace zentri {

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
};

} // namespace zentri
