#pragma once

#include <QObject>

#include <vector>

class CMainFrame;
class QAction;
class QMenu;

// The toolbar's buttons for the actions on the selection: the Actions menu's own entries, each
// with an icon and its prompt as tool tip and status text, and the Edit menu's Cut, Copy and Paste.
// As a menu decides what it offers only when it opens, the buttons (and with them the entries'
// keys) take their enable state from the same rules whenever the active view or its selection
// changes, and when the frame says that a run or a load may have changed the records behind it.
class PlanningToolbar : public QObject
{
public:
    // Gives the Actions menu's entries their icons and prompts; the frame places them on its toolbar.
    PlanningToolbar(CMainFrame &frame, const QMenu &editMenu, const QMenu &actionsMenu);

    // Brings the buttons' enable state up to date once control returns to the event loop.
    void RefreshSoon();

private:
    void Refresh();

    CMainFrame &m_frame;
    std::vector<QAction *> m_buttons;
    bool m_refreshPending = false;
};
