// TListBox: a single-selection list box of text lines with a fixed line height, which tells apart
// the lines the user selects from those the program selects; and the tweak list's mirror on it.
#pragma once

#include "model/TweakList.h"

#include <QListWidget>

namespace zentri {

class TListBox : public QListWidget
{
    Q_OBJECT

public:
    TListBox(int lineHeight, QWidget* parent = nullptr);

    // The selected line, or -1 when none is.
    int SelectedLine() const;
    // Selects a line (-1: none) without telling anyone: only the user's selection is an event.
    void SelectLine(int line);

signals:
    // The user selected a line with the mouse or the keyboard; code that selects never emits it.
    void UserSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The empty space below the last line is no line: a click, a double click or a drag that
    // ends there leaves the selection as it was.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OnEmptySpace(const QMouseEvent* event) const;
};

// Keeps a list box line for line with the tweak list.
class ListBoxMirror : public TweakListMirror
{
public:
    void Attach(QListWidget* list) { m_list = list; }

    void AppendLine(const QString& line) override;
    void ReplaceLine(qsizetype index, const QString& line) override;
    void RemoveLine(qsizetype index) override;
    void SwapLines(qsizetype a, qsizetype b) override;
    void ClearLines() override;

private:
    QListWidget* m_list = nullptr;
};

} // namespace zentri
