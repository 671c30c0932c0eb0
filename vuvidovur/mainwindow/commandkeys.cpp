#include "vuvidovur/mainwindow/commandkeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace {

// The entry whose key is being matched while its menus decide its state.
const QAction *g_keyEntry = nullptr;

} // namespace

CommandKeys::CommandKeys(QWidget &window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

void CommandKeys::UpdateEntry(QAction &entry)
{
    // A menu's update runs on its aboutToShow, as Windows runs a menu's update before it
    // translates an accelerator.
    const QAction *outer = std::exchange(g_keyEntry, &entry);
    for (QObject *holder : entry.associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            emit menu->aboutToShow();
    g_keyEntry = outer;
}

bool CommandKeys::IsDeciding(const QAction &entry)
{
    return !g_keyEntry || g_keyEntry == &entry;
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
