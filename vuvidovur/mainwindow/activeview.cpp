/*
 * Listens to the application-wide focus signal and remembers which of two views last held the
 * focus, counting their child widgets as part of them.
 */
#include "vuvidovur/mainwindow/activeview.h"

#include <QApplication>
#include <QWidget>

namespace {

bool Holds(const QWidget &view, const QWidget &widget)
{
    return &widget == &view || view.isAncestorOf(&widget);
}

} // namespace

ActiveViewTracker::ActiveViewTracker(QWidget &chart, QWidget &queue, QObject *parent)
    : QObject(parent)
    , m_chart(chart)
    , m_queue(queue)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { OnFocusChanged(now); });
}

bool ActiveViewTracker::IsQueueActive() const
{
    return m_queueActive && !m_queue.isHidden();
}

void ActiveViewTracker::OnFocusChanged(QWidget *now)
{
    // Without a focused widget, as when the application loses focus, the last active view stays.
    if (!now)
        return;
    if (Holds(m_queue, *now))
        m_queueActive = true;
    else if (Holds(m_chart, *now))
        m_queueActive = false;
}
