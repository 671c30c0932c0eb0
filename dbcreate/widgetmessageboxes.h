#pragma once

#include "dbcreate/messageboxes.h"

#include <QPointer>
#include <QWidget>

namespace dbcreate {

// The tool's message boxes as Qt message boxes over a window.
class WidgetMessageBoxes : public MessageBoxes
{
public:
    explicit WidgetMessageBoxes(QWidget *parent);

    void Show(MessageIcon icon, const QString &title, const QString &text) override;
    bool AskYesNo(const QString &title, const QString &text) override;

private:
    QPointer<QWidget> m_parent;
};

// Hands every message to other message boxes on the thread of `home` (the user-interface
// thread) and waits there for the answer, so that work on a worker thread can ask and report.
class UiThreadMessageBoxes : public MessageBoxes
{
public:
    UiThreadMessageBoxes(MessageBoxes &target, QObject *home);

    void Show(MessageIcon icon, const QString &title, const QString &text) override;
    bool AskYesNo(const QString &title, const QString &text) override;

private:
    template<typename Call>
    void OnHomeThread(Call call);

    MessageBoxes &m_target;
    QObject *m_home;
};

} // namespace dbcreate
