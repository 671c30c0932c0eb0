/*
 * Switches the document's settings to the scope of one order and back again. Enter keeps the
 * settings and timescale when coming from another view, reads the order, widens the planning
 * window and replaces the centre selection; Leave restores what was kept. Leave therefore needs an
 * earlier Enter with fromOtherView set.
 */
#include "vuvidovur/mainwindow/activitiesbyorder.h"

#include "vuvidovur/database/vuvidovurdoc.h"

using vuvidovur::records::ServiceOrderRec;
using vuvidovur::records::UserSettingsRec;

namespace {

// A time of day number 0 counts as not set, just like an invalid one; otherwise it would drag the
// window's start back to it.
bool IsSet(const core::OleDateTime &time)
{
    return time.isValid() && time.days() != 0.0;
}

// The planning window grows to take in the order's planned start and finish.
void WidenWindowToOrder(UserSettingsRec &settings, const ServiceOrderRec &order)
{
    if (IsSet(order.pstm) && order.pstm < settings.pbst)
        settings.pbst = order.pstm;
    if (IsSet(order.pftm) && settings.pbet < order.pftm)
        settings.pbet = order.pftm;
}

} // namespace

std::optional<vuvidovur::board::CustomTimescale>
ActivitiesByOrderScope::Enter(vuvidovur::database::CVuvidovurDoc &document, const QString &orderNumber,
                              bool fromOtherView, int timescale, const QString &centreSelection)
{
    UserSettingsRec &settings = document.m_settings;
    if (fromOtherView) {
        // Saved before the order is looked up, so Leave has something to restore even when the
        // order is not found.
        document.m_savedSettings = settings;
        m_nSavedTimescale = timescale;
    }
    ServiceOrderRec order;
    order.orno = orderNumber;
    if (!document.m_db.GetOrder(order))
        return std::nullopt;
    WidenWindowToOrder(settings, order);
    if (fromOtherView) {
        QStringList centres;
        document.m_db.LoadServiceCentersofEngineers(centres, orderNumber);
        QString selection = centreSelection;
        // A selection of "^A" with centres B and C becomes "^A^B^C"; an empty one becomes "^B^C".
        for (const QString &centre : centres)
            selection += QLatin1Char('^') + centre;
        settings.scse = selection;
        settings.sase.clear();
        settings.skse.clear();
        settings.avse.clear();
    }
    return vuvidovur::board::TimescaleForOrderSpan(order.pstm, order.pftm);
}

int ActivitiesByOrderScope::Leave(vuvidovur::database::CVuvidovurDoc &document) const
{
    document.m_settings = document.m_savedSettings;
    return m_nSavedTimescale;
}
