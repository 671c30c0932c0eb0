#pragma once

#include <QObject>

class QAction;
class QWidget;

// The keys of a window's menu entries obey their entries. A menu decides what it offers when it
// opens; before a key reaches its entry, the menus holding that entry decide its state the same
// way, so that the key does nothing where the entry would be greyed and works again once the
// entry is offered, whatever state a menu last left it in.
class CommandKeys : public QObject
{
public:
    // Watches the keys pressed in `window`, which owns the menus.
    explicit CommandKeys(QWidget &window);

    // Brings an entry's state up to date: the menus that hold it decide, as when they open.
    static void UpdateEntry(QAction &entry);
    // Whether the menu update running now is to decide `entry`: always when its menu opens, for
    // a key only when the key is the entry's own. A check that asks another program (the
    // clipboard's owner on X11) runs only then, so that a key of another entry in its menu
    // never waits for it.
    static bool IsDeciding(const QAction &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
};
