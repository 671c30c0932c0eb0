#include "vuvidovur/mainwindow/commandkeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

CommandKeys::CommandKeys(QWidget &window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

void CommandKeys::UpdateEntry(QAction &entry)
{
    // A menu's update runs on its aboutToShow, as Windows runs a menu's update before it
    // translates an accelerator.
    for (QObject *holder : entry.associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            emit menu->aboutToShow();
}

bool CommandKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Every key is offered to the focus widget and its parents before the window's shortcuts
    // are matched; one the window's entries carry gets its state first.
    if (watched == &m_window && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (QAction *entry : m_window.findChildren<QAction *>())
            if (entry->shortcuts().contains(pressed))
                UpdateEntry(*entry);
    }
    return QObject::eventFilter(watched, event);
}
