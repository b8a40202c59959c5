// The spin button's halves: auto-repeating tool buttons, with the keys acting as the halves.
#include "SpinButton.h"

#include <QKeyEvent>
#include <QToolButton>

namespace zentri {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_up = MakeHalf(Qt::UpArrow);
    m_down = MakeHalf(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] {
        m_upFocused = true;
        emit UpClick();
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        m_upFocused = false;
        emit DownClick();
    });
}

QToolButton* SpinButton::MakeHalf(Qt::ArrowType arrow)
{
    auto* half = new QToolButton(this);
    half->setArrowType(arrow);
    half->setAutoRepeat(true);
    half->setAutoRepeatDelay(kRepeatDelayMs);
    half->setAutoRepeatInterval(kRepeatIntervalMs);
    // The spin button as a whole takes the focus when a half is pressed, so the keys act on it.
    half->setFocusPolicy(Qt::NoFocus);
    connect(half, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    return half;
}

void SpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

void SpinButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: m_up->click(); break;
    case Qt::Key_Down: m_down->click(); break;
    case Qt::Key_Space: (m_upFocused ? m_up : m_down)->click(); break;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace zentri
