#pragma once

#include <QList>

class QAction;
class QMenuBar;
class QToolBar;

// Fills the frame's standard toolbar with the menus' own entries, in the toolbar's order and
// groups: each button is the entry's action, found by its command id, shown as a small drawn
// picture, with the status text and tool tip of the command's prompt in the string table.
// Entries that already carry an icon keep it. The commands that only the toolbar offers come
// in toolbarOnly, with their ids as data.
void FillStandardToolbar(QToolBar &toolbar, const QMenuBar &menus, const QList<QAction *> &toolbarOnly);
