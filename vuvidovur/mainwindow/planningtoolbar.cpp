/*
 * Collects ready-made entries of the Edit and Actions menus as toolbar buttons, draws icons for
 * the planning ones and keeps their enable state in step with the dispatcher. The buttons are the
 * menus' own QAction objects, held as plain pointers, so enabling one also changes the menu entry
 * and its key. Signals from the focus, the chart, the planning view and the list end in
 * RefreshSoon, which books one Refresh for the next turn of the event loop. Both menus must be
 * filled before the constructor runs, because it looks the entries up just once.
 */
#include "vuvidovur/mainwindow/planningtoolbar.h"

#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/actiondispatch.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTimer>

#include <algorithm>

namespace {

enum class Glyph { Tick, Cross, Pause, Play, Arrow };

struct Button
{
    // The link to the menu: MenuEntry compares it with the number stored in the entry's data.
    int code;
    const char *prompt;
    Glyph glyph;
};

// The buttons in the toolbar's order; each prompt is the tool tip and the status text.
constexpr Button kButtons[] = {
    {ActionDispatch::Appointment, QT_TRANSLATE_NOOP("PlanningToolbar", "Make Appointment"), Glyph::Tick},
    {ActionDispatch::RemoveAppointment, QT_TRANSLATE_NOOP("PlanningToolbar", "Remove Appointment"), Glyph::Cross},
    {ActionDispatch::Interrupt, QT_TRANSLATE_NOOP("PlanningToolbar", "Interrupt"), Glyph::Pause},
    {ActionDispatch::RemoveInterruption, QT_TRANSLATE_NOOP("PlanningToolbar", "Remove Interrupt"), Glyph::Play},
    {ActionDispatch::Release, QT_TRANSLATE_NOOP("PlanningToolbar", "Release"), Glyph::Arrow},
};

// The drawing coordinates in DrawIcon are written for this box and nothing scales them, so a new
// size needs new coordinates.
constexpr QSize kButtonSize(16, 15);

// The appointment buttons show a calendar leaf with a tick or a cross, the interruption buttons
// pause and resume, Release an arrow sending the work on.
QIcon DrawIcon(Glyph glyph)
{
    QPixmap pixmap(kButtonSize);
    // A new pixmap has undefined content; the transparent fill also lets the toolbar's background
    // show around the glyph.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawLeaf = [&painter] {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // A one pixel pen centred on 1.5 covers exactly pixel 1 to 2, which keeps the frame sharp
        // under antialiasing. The inside then runs from 2 to 13, just the width of the coloured
        // strip below.
        painter.drawRect(QRectF(1.5, 1.5, 12, 12));
        painter.fillRect(QRectF(2, 2, 11, 3), QColor(0x20, 0x50, 0xa0));
    };
    switch (glyph) {
    case Glyph::Tick:
        drawLeaf();
        painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        painter.drawPolyline(QPolygonF({{4, 9}, {7, 12}, {13, 5}}));
        break;
    case Glyph::Cross:
        drawLeaf();
        painter.setPen(QPen(QColor(0xc0, 0x00, 0x00), 2));
        painter.drawLine(QPointF(5, 7), QPointF(11, 12));
        painter.drawLine(QPointF(11, 7), QPointF(5, 12));
        break;
    case Glyph::Pause:
        painter.fillRect(QRectF(3, 2, 3.5, 11), QColor(0xc0, 0x60, 0x00));
        painter.fillRect(QRectF(9.5, 2, 3.5, 11), QColor(0xc0, 0x60, 0x00));
        break;
    case Glyph::Play:
        // Without this the painter's default pen would add a black outline to the filled shape.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x00, 0x80, 0x00));
        painter.drawPolygon(QPolygonF({{4, 2}, {13, 7.5}, {4, 13}}));
        break;
    case Glyph::Arrow:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x20, 0x50, 0xa0));
        painter.drawPolygon(QPolygonF({{1, 5.5}, {8, 5.5}, {8, 2}, {15, 7.5}, {8, 13}, {8, 9.5}, {1, 9.5}}));
        break;
    }
    return QIcon(pixmap);
}

// Returns the first entry with this code, or null. Only the menu's direct entries are searched,
// not those of its submenus.
QAction *MenuEntry(const QMenu &menu, int code)
{
    const QList<QAction *> entries = menu.actions();
    const auto entry = std::ranges::find_if(entries, [code](const QAction *action) {
        // Data that was never set would convert to 0 and could pass for a code 0, hence the
        // validity test.
        return !action->isSeparator() && action->data().isValid() && action->data().toInt() == code;
    });
    return entry == entries.end() ? nullptr : *entry;
}

} // namespace

PlanningToolbar::PlanningToolbar(CMainFrame &frame, const QMenu &editMenu, const QMenu &actionsMenu)
    : QObject(&frame)
    , m_frame(frame)
{
    for (const int code : {ActionDispatch::Cut, ActionDispatch::Copy, ActionDispatch::Paste}) {
        // These three keep the icon and texts they already have; a code the menu lacks simply
        // gives no button.
        if (QAction *action = MenuEntry(editMenu, code))
            m_buttons.push_back(action);
    }
    for (const Button &button : kButtons) {
        QAction *action = MenuEntry(actionsMenu, button.code);
        if (!action)
            continue;
        const QString prompt = tr(button.prompt);
        action->setIcon(DrawIcon(button.glyph));
        action->setIconText(prompt);
        action->setToolTip(prompt);
        action->setStatusTip(prompt);
        m_buttons.push_back(action);
    }
    // With this object as receiver, the connections end when it is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &PlanningToolbar::RefreshSoon);
    auto &chart = frame.PlanningView().Gantt();
    connect(&chart, &gantt::GanttControl::BarSelected, this, &PlanningToolbar::RefreshSoon);
    connect(&chart, &gantt::GanttControl::BarClicked, this, &PlanningToolbar::RefreshSoon);
    connect(&frame.PlanningView(), &vuvidovur::board::CVuvidovurView::commandFlagsChanged, this,
            &PlanningToolbar::RefreshSoon);
    connect(&frame.ListView(), &CListCtrlView::SelectionChanged, this, &PlanningToolbar::RefreshSoon);
    // Called directly so that the buttons start with the right state instead of waiting for a
    // first signal.
    Refresh();
}

void PlanningToolbar::RefreshSoon()
{
    // One click may raise several of the connected signals; the first books the refresh and the
    // others return here.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &PlanningToolbar::Refresh);
}

void PlanningToolbar::Refresh()
{
    // Cleared before the rules are asked, so that a change signalled during the loop books another
    // refresh.
    m_refreshPending = false;
    for (QAction *button : m_buttons)
        button->setEnabled(m_frame.Actions().IsEnabled(button->data().toInt()));
}
