#pragma once

#include "vuvidovur/links/synchronization.h"

#include <QObject>

#include <atomic>
#include <functional>

// The synchronisation's messages, questions and status text, handed from the worker thread to
// the user-interface thread, which shows them; the worker waits for what it asked. Once the
// board closes, the worker is told No and shown nothing.
class FrameSyncUi : public QObject, public vuvidovur::links::SyncUi
{
    Q_OBJECT
public:
    explicit FrameSyncUi(std::function<void(const QString &)> setStatusText, QObject *parent = nullptr);

    void ShowMessage(int stringId, int severity) override;
    void ShowText(const QString &text, int severity) override;
    bool AskWaitLonger(int stringId) override;
    void SetStatusText(const QString &text) override;

    // From now on nothing reaches the user-interface thread.
    void Detach() { m_detached = true; }

private:
    // Runs `work` on this object's thread and waits for it.
    void OnUiThread(const std::function<void()> &work);

    std::function<void(const QString &)> m_setStatusText;
    std::atomic<bool> m_detached = false;
};
