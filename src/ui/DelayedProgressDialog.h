// The progress of long work in the window: a dialog with Cancel, shown only when the work takes
// longer than a moment.
#pragma once

#include "base/Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace zentri {

class DelayedProgressDialog final : public Progress
{
public:
    // The clock starts now; work that ends within delayMs shows nothing.
    DelayedProgressDialog(QWidget* parent, QString label, int delayMs = 1000);
    ~DelayedProgressDialog() override;

    // Shows the dialog once the delay has passed, moves its bar and lets the window handle its
    // events, so Cancel can be pressed; false once it has been.
    bool Advance(qint64 done, qint64 total) override;
    // Takes the Cancel button away, from the dialog shown or the one shown later.
    void CancelNoLonger() override;

    // The dialog once shown, null before.
    QProgressDialog* Dialog() const { return m_dialog.get(); }

private:
    QWidget* m_parent;
    QString m_label;
    int m_delayMs;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceEvents;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancellable = true;
};

} // namespace zentri
