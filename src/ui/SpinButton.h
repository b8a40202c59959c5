// SpinButton: a pair of up and down halves that repeat while held, and answer the arrow keys.
#pragma once

#include <QWidget>

class QToolButton;

namespace zentri {

class SpinButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* UpHalf() const { return m_up; }
    QToolButton* DownHalf() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* MakeHalf(Qt::ArrowType arrow);

    QToolButton* m_up;
    QToolButton* m_down;
    bool m_upFocused = true; // the half the space bar acts as: the one used last
};

} // namespace zentri
