// The list box's fixed line height, its user selection signal and one-line rule, two list boxes
// scrolled together, and the tweak list mirror.
#include "ListBox.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace zentri {
namespace {

// Every line as high as the window was laid out for, whatever the font asks.
class FixedLineHeight : public QStyledItemDelegate
{
public:
    FixedLineHeight(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// Keeps two vertical scroll bars on one value: the rows the user or the view last scrolled to,
// as far as each bar's range reaches.
class SharedRows : public QObject
{
public:
    SharedRows(QScrollBar* first, QScrollBar* second) : QObject(first)
    {
        Follow(first, second);
        Follow(second, first);
    }

private:
    void Follow(QScrollBar* bar, QScrollBar* other)
    {
        connect(bar, &QScrollBar::valueChanged, this, [this, other](int value) {
            // The other bar, told the value, must not answer with a value its shorter range cut.
            if (m_following)
                return;
            m_rows = value;
            const QScopedValueRollback following(m_following, true);
            other->setValue(value);
        });
        // A list that gained or lost lines goes back to the shared rows, as far as it can.
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar] { bar->setValue(m_rows); });
    }

    int m_rows = 0;
    bool m_following = false;
};

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

bool IsButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

} // namespace

ListBox::ListBox(int lineHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new FixedLineHeight(lineHeight, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A line too long for the box is clipped at its edge, without an ellipsis.
    setTextElideMode(Qt::ElideNone);
    // Clicking the selected line again is a selection too; RunAsUserInput tells of it.
    connect(this, &QListWidget::itemClicked, this, [this] { m_clickedSelected = true; });
}

int ListBox::SelectedLine() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::SelectLine(int line)
{
    if (line < 0 || line >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void ListBox::ScrollTogether(ListBox* first, ListBox* second)
{
    new SharedRows(first->verticalScrollBar(), second->verticalScrollBar());
}

bool ListBox::event(QEvent* event)
{
    if (IsUserInput(event->type()))
        return RunAsUserInput(event, &ListBox::HandleEvent);
    return QListWidget::event(event);
}

bool ListBox::viewportEvent(QEvent* event)
{
    // Only the left button selects: the right and the middle button leave the line, and what the
    // program loaded from it, as they are.
    if (IsButtonEvent(event->type()) && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        event->accept();
        return true;
    }
    if (IsUserInput(event->type()))
        return RunAsUserInput(event, &ListBox::HandleViewportEvent);
    return QListWidget::viewportEvent(event);
}

bool ListBox::RunAsUserInput(QEvent* event, bool (ListBox::*handle)(QEvent*))
{
    // A drag's scrolling sends the viewport moves of its own from within another event.
    if (m_inputDepth > 0)
        return (this->*handle)(event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_gestureSelected = false;
    m_clickedSelected = false;
    const int before = SelectedLine();
    ++m_inputDepth;
    const bool handled = (this->*handle)(event);
    --m_inputDepth;
    const int after = KeepOneLine(before);
    // A click that ends on the line its own press selected tells of it once, not twice.
    const bool clickedAgain = m_clickedSelected && !m_gestureSelected && after >= 0;
    m_clickedSelected = false;
    if (after != before)
        m_gestureSelected = true;
    if (after != before || clickedAgain)
        emit UserSelected();
    return handled;
}

// The view lets Ctrl+click and Ctrl+Space take the highlight away, and a Space on a current line
// that is not the highlighted one highlight a second line; the user never gets either here. The
// current line (the one the next arrow key starts from) is always the highlighted one.
int ListBox::KeepOneLine(int before)
{
    const QList<QListWidgetItem*> selected = selectedItems();
    int line = before;
    for (const QListWidgetItem* item : selected) {
        if (row(item) != before)
            line = row(item);
    }
    if (selected.size() > 1 && currentItem() && currentItem()->isSelected())
        line = currentRow();
    if (line >= count())
        line = -1;
    if (line >= 0 && (selected.size() != 1 || currentRow() != line))
        SelectLine(line);
    return line;
}

bool ListBox::OnEmptySpace(const QMouseEvent* event) const
{
    return itemAt(event->position().toPoint()) == nullptr;
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    if (OnEmptySpace(event)) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnEmptySpace(event)) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

// The view is told of every move and release, so it always ends its drag; a selection it would
// drop or move over the empty space is put back.
void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int before = SelectedLine();
    QListWidget::mouseMoveEvent(event);
    if (OnEmptySpace(event) && SelectedLine() != before)
        SelectLine(before);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int before = SelectedLine();
    QListWidget::mouseReleaseEvent(event);
    if (OnEmptySpace(event) && SelectedLine() != before)
        SelectLine(before);
}

void ListBoxMirror::AppendLine(const QString& line)
{
    m_list->addItem(line);
}

void ListBoxMirror::ReplaceLine(qsizetype index, const QString& line)
{
    m_list->item(static_cast<int>(index))->setText(line);
}

void ListBoxMirror::RemoveLine(qsizetype index)
{
    QListWidgetItem* item = m_list->item(static_cast<int>(index));
    const bool wasSelected = item->isSelected();
    delete m_list->takeItem(static_cast<int>(index));
    // Removing the selected line leaves no line selected, never its neighbour.
    if (wasSelected) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    }
}

void ListBoxMirror::SwapLines(qsizetype a, qsizetype b)
{
    QListWidgetItem* first = m_list->item(static_cast<int>(a));
    QListWidgetItem* second = m_list->item(static_cast<int>(b));
    const QString text = first->text();
    first->setText(second->text());
    second->setText(text);
}

void ListBoxMirror::ClearLines()
{
    m_list->clear();
}

} // namespace zentri
