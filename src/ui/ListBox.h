// ListBox: a single-selection list box of text lines with a fixed line height, which tells apart
// the lines the user selects from those the program selects and never lets the user leave it with
// none or two highlighted; and the tweak list's mirror on it.
#pragma once

#include "model/TweakList.h"

#include <QListWidget>

namespace zentri {

class ListBox : public QListWidget
{
    Q_OBJECT

public:
    ListBox(int lineHeight, QWidget* parent = nullptr);

    // The selected line, or -1 when none is.
    int SelectedLine() const;
    // Selects a line (-1: none) without telling anyone: only the user's selection is an event.
    void SelectLine(int line);
    // Keeps the two list boxes on the same rows, whichever of them the wheel, a scroll bar, a key
    // or a drag scrolls. Both must hold the same number of lines of the same height.
    static void ScrollTogether(ListBox* first, ListBox* second);

signals:
    // The user selected a line, with any key, click or drag, or left-clicked the selected line
    // again; code that selects never emits it. Once the input is handled exactly one line is
    // highlighted (none only while nothing was), and it is the current line.
    void UserSelected();

protected:
    // Every key and mouse event runs as one piece of user input: see RunAsUserInput.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The empty space below the last line is no line: a click, a double click or a drag that
    // ends there leaves the selection as it was.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OnEmptySpace(const QMouseEvent* event) const;
    // Runs the view's own handling of one key or mouse event, then puts back one highlighted,
    // current line (the one before when the input took the highlight away or highlighted two)
    // and tells of the user's selection.
    bool RunAsUserInput(QEvent* event, bool (ListBox::*handle)(QEvent*));
    bool HandleEvent(QEvent* event) { return QListWidget::event(event); }
    bool HandleViewportEvent(QEvent* event) { return QListWidget::viewportEvent(event); }
    int KeepOneLine(int before);

    int m_inputDepth = 0;           // user input handlers running, nested ones included
    bool m_gestureSelected = false; // the press now held down has selected a line already
    bool m_clickedSelected = false; // a left click on a line ended in the input now handled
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
