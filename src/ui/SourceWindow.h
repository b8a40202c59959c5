// SourceWindow: the source window, which shows one text in an editable field that fills it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace zentri {

class SourceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SourceWindow(QWidget* parent = nullptr);

    QPlainTextEdit* sourceText;
};

} // namespace zentri
