/*
 * Shows messages and questions as modal Qt boxes, and lets code on another thread use them.
 * UiThreadMessageBoxes passes each call through OnHomeThread to its target, which then runs on the
 * thread of the home object. The calling thread blocks meanwhile, so the home thread must be
 * running its event loop and must not itself be waiting for the caller.
 */
#include "dbcreate/widgetmessageboxes.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace dbcreate {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

WidgetMessageBoxes::WidgetMessageBoxes(QWidget *parent) : m_parent(parent)
{
}

void WidgetMessageBoxes::Show(MessageIcon icon, const QString &title, const QString &text)
{
    QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool WidgetMessageBoxes::AskYesNo(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

UiThreadMessageBoxes::UiThreadMessageBoxes(MessageBoxes &target, QObject *home) : m_target(target), m_home(home)
{
}

template<typename Call>
void UiThreadMessageBoxes::OnHomeThread(Call call)
{
    // A blocking queued call to the current thread would deadlock, so there the call runs
    // directly.
    if (QThread::currentThread() == m_home->thread())
        call();
    else
        QMetaObject::invokeMethod(m_home, call, Qt::BlockingQueuedConnection);
}

void UiThreadMessageBoxes::Show(MessageIcon icon, const QString &title, const QString &text)
{
    OnHomeThread([&] { m_target.Show(icon, title, text); });
}

bool UiThreadMessageBoxes::AskYesNo(const QString &title, const QString &text)
{
    bool yes = false;
    // The lambda can write to a local variable because the caller waits until it has run.
    OnHomeThread([&] { yes = m_target.AskYesNo(title, text); });
    return yes;
}

} // namespace dbcreate
