// The list box's fixed line height, user selection signal and the tweak list mirror.
#include "ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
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

} // namespace

TListBox::TListBox(int lineHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new FixedLineHeight(lineHeight, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A line too long for the box is clipped at its edge, without an ellipsis.
    setTextElideMode(Qt::ElideNone);
    // A click on a line selects it; clicking the selected line again is a selection too.
    connect(this, &QListWidget::itemClicked, this, &TListBox::UserSelected);
}

int TListBox::SelectedLine() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SelectLine(int line)
{
    if (line < 0 || line >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = SelectedLine();
    QListWidget::keyPressEvent(event);
    if (SelectedLine() != before)
        emit UserSelected();
}

bool TListBox::OnEmptySpace(const QMouseEvent* event) const
{
    return itemAt(event->position().toPoint()) == nullptr;
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    if (OnEmptySpace(event)) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnEmptySpace(event)) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

// The view is told of every move and release, so it always ends its drag; a selection it would
// drop or move over the empty space is put back.
void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int before = SelectedLine();
    QListWidget::mouseMoveEvent(event);
    if (OnEmptySpace(event) && SelectedLine() != before)
        SelectLine(before);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event)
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
