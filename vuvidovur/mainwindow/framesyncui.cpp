/*
 * Passes the worker's messages, questions and status text to the thread this object lives on.
 * Messages and questions block the caller until they are answered, while status text is queued and
 * not waited for. After Detach, new calls return without showing anything.
 */
#include "vuvidovur/mainwindow/framesyncui.h"

#include "vuvidovur/mainwindow/appmessage.h"

#include <QThread>

FrameSyncUi::FrameSyncUi(std::function<void(const QString &)> setStatusText, QObject *parent)
    : QObject(parent)
    , m_setStatusText(std::move(setStatusText))
{
}

void FrameSyncUi::OnUiThread(const std::function<void()> &work)
{
    if (m_detached)
        return;
    // Tests the flag again on the receiving thread, as Detach may have come while the call was
    // waiting there. Capturing work by reference is possible because the caller stays blocked.
    const auto unlessDetached = [this, &work] {
        if (!m_detached)
            work();
    };
    // A blocking queued call to one's own thread would deadlock, so that case runs directly.
    if (QThread::currentThread() == thread())
        unlessDetached();
    else
        QMetaObject::invokeMethod(this, unlessDetached, Qt::BlockingQueuedConnection);
}

void FrameSyncUi::ShowMessage(int stringId, int severity)
{
    OnUiThread([stringId, severity] { ShowAppMessageId(stringId, severity); });
}

void FrameSyncUi::ShowText(const QString &text, int severity)
{
    OnUiThread([text, severity] { ShowAppMessage(text, severity); });
}

bool FrameSyncUi::AskWaitLonger(int stringId)
{
    // Remains false, the answer No, when the question is not shown.
    bool yes = false;
    OnUiThread([stringId, &yes] {
        yes =
            ShowAppMessageId(stringId, appmessage::Information, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
    return yes;
}

void FrameSyncUi::SetStatusText(const QString &text)
{
    if (m_detached)
        return;
    QMetaObject::invokeMethod(
        this, [this, text] { m_setStatusText(text); }, Qt::QueuedConnection);
}
