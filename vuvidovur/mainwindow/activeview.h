#pragma once

#include <QObject>

class QWidget;

// Which of the main window's two views is the active one, whose selection the commands on the
// selection read and their enable rules test: the view that last held the keyboard focus, the
// chart until the queue gets it. The menu bar in its keyboard mode, the menus, the toolbar and
// the dialogs take the focus for a while without changing the active view. A hidden queue is
// never the active view.
class ActiveViewTracker : public QObject
{
public:
    ActiveViewTracker(QWidget &chart, QWidget &queue, QObject *parent);

    bool IsQueueActive() const;

private:
    void OnFocusChanged(QWidget *now);

    QWidget &m_chart;
    QWidget &m_queue;
    bool m_queueActive = false;
};
