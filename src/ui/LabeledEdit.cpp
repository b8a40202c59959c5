// The labelled edit field: the label follows the field's place, visibility and enabled state.
#include "LabeledEdit.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace zentri {

LabeledEdit::LabeledEdit(const QString& labelText, QSize labelSize, QWidget* parent)
    : QLineEdit(parent), m_label(new QLabel(labelText, parent))
{
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as placed, or as its caption needs in this font.
    m_label->resize(std::max(labelSize.width(), m_label->sizeHint().width()), labelSize.height());
    m_label->setBuddy(this);
}

void LabeledEdit::PlaceLabel()
{
    // Left of the field, centred on its height.
    m_label->move(x() - m_label->width() - kLabelSpacing, y() + (height() - m_label->height()) / 2);
}

void LabeledEdit::setVisible(bool visible)
{
    QLineEdit::setVisible(visible);
    m_label->setVisible(visible);
}

void LabeledEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void LabeledEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_label->setEnabled(isEnabled());
}

} // namespace zentri
