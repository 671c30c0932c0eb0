#include "vuvidovur/mainwindow/standardtoolbar.h"

#include "vuvidovur/mainwindow/actiondispatch.h"
#include "vuvidovur/mainwindow/toolbaricons.h"
#include "vuvidovur/resources/stringtable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

constexpr int kSeparator = 0;
constexpr QSize kButtonSize(16, 15);

// The buttons in the toolbar's order, groups apart by separators.
constexpr int kButtons[] = {
    32775, 32772, 32935,      kSeparator, 32778,      32779, 32780, 32898,      kSeparator, 32783,      32784, 32781,
    32782, 32785, kSeparator, 32788,      32790,      32789, 32791, 32792,      32819,      kSeparator, 32794, 32795,
    32796, 32797, 32798,      32799,      kSeparator, 32912, 32913, kSeparator, 32932,      kSeparator, 57670,
};

// The command's prompt in the string table is its status text and, after a newline, its tool
// tip; a command without one keeps what its entry has.
void ApplyPrompt(QAction &action, int commandId)
{
    const QString prompt = vuvidovur::resources::LoadResourceString(commandId);
    if (prompt.isEmpty())
        return;
    const qsizetype tip = prompt.indexOf(u'\n');
    action.setStatusTip(prompt.left(tip));
    action.setToolTip(tip < 0 ? prompt : prompt.mid(tip + 1));
}

// The entries of the planning actions carry their action code, the others their command id.
int CommandIdOf(const QAction &entry)
{
    const int data = entry.data().toInt();
    const int actionCommand = ActionDispatch::CommandId(data);
    return actionCommand > 0 ? actionCommand : data;
}

QAction *FindEntry(const QList<QAction *> &entries, int commandId)
{
    for (QAction *entry : entries) {
        if (entry->menu()) {
            if (QAction *found = FindEntry(entry->menu()->actions(), commandId))
                return found;
        } else if (!entry->isSeparator() && entry->data().isValid() && CommandIdOf(*entry) == commandId) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace

void FillStandardToolbar(QToolBar &toolbar, const QMenuBar &menus, const QList<QAction *> &toolbarOnly)
{
    toolbar.setIconSize(kButtonSize);
    toolbar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const int commandId : kButtons) {
        if (commandId == kSeparator) {
            if (!toolbar.actions().isEmpty() && !toolbar.actions().constLast()->isSeparator())
                toolbar.addSeparator();
            continue;
        }
        QAction *action = FindEntry(menus.actions(), commandId);
        if (!action)
            action = FindEntry(toolbarOnly, commandId);
        if (!action) // a command this build does not have yet
            continue;
        if (action->icon().isNull())
            action->setIcon(ToolbarIcon(commandId));
        ApplyPrompt(*action, commandId);
        toolbar.addAction(action);
    }
}
