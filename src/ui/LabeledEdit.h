// LabeledEdit: a single-line edit field with its own label to its left, shown and hidden with it.
#pragma once

#include <QLineEdit>

class QLabel;

namespace zentri {

class LabeledEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kLabelSpacing = 3; // between the label's right edge and the field

    LabeledEdit(const QString& labelText, QSize labelSize, QWidget* parent);

    QLabel* EditLabel() const { return m_label; }
    // Puts the label left of the field, centred on its height; the field calls it when it moves.
    void PlaceLabel();
    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label;
};

} // namespace zentri
