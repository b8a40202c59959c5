// Showing, moving and closing the progress dialog of long work.
#include "DelayedProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr int kSteps = 1000;
// A shown modal progress dialog handles events itself whenever its bar moves (at most a thousand
// times); between moves they are handled this often, so Cancel answers at once while the work is
// not slowed by handling events after every block.
constexpr int kEventsEveryMs = 30;

} // namespace

DelayedProgressDialog::DelayedProgressDialog(QWidget* parent, QString label, int delayMs)
    : m_parent(parent), m_label(std::move(label)), m_delayMs(delayMs)
{
    m_clock.start();
}

DelayedProgressDialog::~DelayedProgressDialog() = default;

bool DelayedProgressDialog::Advance(qint64 done, qint64 total)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < m_delayMs)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_label, u"Отмена"_s, 0, kSteps, m_parent);
        m_dialog->setWindowTitle(u"Zentri DevizaV"_s);
        // The window must not take another command while the work runs under the dialog.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        if (!m_cancellable)
            m_dialog->setCancelButton(nullptr);
        m_dialog->show();
        m_sinceEvents.invalidate();
    }
    if (total > 0)
        m_dialog->setValue(static_cast<int>(std::clamp<qint64>(done, 0, total) * kSteps / total));
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return !m_dialog->wasCanceled();
}

void DelayedProgressDialog::CancelNoLonger()
{
    m_cancellable = false;
    if (m_dialog)
        m_dialog->setCancelButton(nullptr);
}

} // namespace zentri
