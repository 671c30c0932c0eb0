// Flashing bars: work that needs the dispatcher's attention flashes until it is acknowledged or
// all flashing stops.
#include "vuvidovur/board/planninggantt.h"

#include "platform/gantt/ganttcodes.h"

namespace vuvidovur::board {

using namespace records;

// Adds to the flashing list and never clears it, so bars found by an earlier call stay listed.
// Each bar's record is read back and its status and planned times are tested against one `now`,
// taken before the loop, so all bars are judged at the same moment.
void CPlanningGantt::CollectFlashingBars(int viewType)
{
    const UserSettingsRec &settings = m_source.Settings();
    const core::OleDateTime now = m_source.Now();
    const auto collect = [&](qint16 bar, qint32 status, const core::OleDateTime &start,
                             const core::OleDateTime &finish) {
        if (CallsForAttention(status, start, finish, now, settings.fonr, settings.fonc))
            AddFlashingBar(bar);
    };
    const qint16 count = BarCount();
    for (qint16 bar = 0; bar < count; ++bar) {
        switch (viewType) {
        case kViewOrdersByEngineer:
        case kViewOrdersByConfiguration: {
            ServiceOrderRec order;
            GetOrderFromBar(bar, order);
            collect(bar, order.osta, order.pstm, order.pftm);
            break;
        }
        case kViewActivitiesByEngineer:
        case kViewActivitiesByOrder: {
            ActivityRec activity;
            GetActivityFromBar(bar, activity);
            collect(bar, activity.asta, activity.assignmentPstm, activity.assignmentPftm);
            break;
        }
        // The object view tests the activity's own planned times, while the engineer and order
        // views above test those of the assignment line that the bar stands for.
        case kViewActivitiesByObject: {
            ActivityRec activity;
            GetActivityFromBar(bar, activity);
            collect(bar, activity.asta, activity.pstm, activity.pftm);
            break;
        }
        // The view type is the same for every bar, so a view without flashing work leaves at the
        // first bar.
        default: return;
        }
    }
}

void CPlanningGantt::AddFlashingBar(qint16 bar)
{
    // An acknowledged bar stays out even when a later collection finds it due again, until
    // StopFlashing empties the acknowledged list.
    if (!m_acknowledgedBars.Contains(bar))
        m_flashingBars.Add(bar);
}

void CPlanningGantt::FlashStep()
{
    // One phase is shared by the unselected bars, so they all change together. The selected bar
    // instead flips between its own two selection patterns, judged by the pattern it has now, and
    // so keeps its selection mark while flashing.
    m_nFlashPhase = m_nFlashPhase == gantt::BarPattern::Plain ? gantt::BarPattern::Flash : gantt::BarPattern::Plain;
    const bool redraw = Redraw();
    // The earlier redraw state is saved and put back, so a step taken while drawing is already
    // suspended does not switch it on again.
    SetRedraw(false);
    for (const qint16 bar : m_flashingBars.Bars()) {
        const qint16 style = BarStyle(bar);
        if (bar == m_nSelectedBar)
            SetBodyPattern(style, BodyPattern(style) == gantt::BarPattern::SelectionMarkFlash
                                      ? gantt::BarPattern::SelectionMark
                                      : gantt::BarPattern::SelectionMarkFlash);
        else
            SetBodyPattern(style, m_nFlashPhase);
    }
    SetRedraw(redraw);
}

void CPlanningGantt::StopFlashingBar(qint16 bar)
{
    // Only a bar that is flashing can be acknowledged; otherwise a bar that becomes due later
    // would be kept from flashing.
    if (!m_flashingBars.Contains(bar))
        return;
    m_acknowledgedBars.Add(bar);
    m_flashingBars.Remove(bar);
}

void CPlanningGantt::StopFlashing()
{
    // FlashStep flips the phase before painting, so starting from Flash makes it paint the
    // unselected flashing bars Plain. It has to run before the lists are cleared, because it walks
    // m_flashingBars.
    m_nFlashPhase = gantt::BarPattern::Flash;
    FlashStep();
    m_nFlashPhase = gantt::BarPattern::Plain;
    m_flashingBars.Clear();
    m_acknowledgedBars.Clear();
}

} // namespace vuvidovur::board
