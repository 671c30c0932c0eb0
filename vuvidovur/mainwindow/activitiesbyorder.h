#pragma once

#include "vuvidovur/board/timescalesetup.h"

#include <QString>

#include <optional>

namespace vuvidovur::database {
class CVuvidovurDoc;
} // namespace vuvidovur::database

// The Activities by Order view borrows the board's selection: it shows the engineers of the
// service centres that work on the order, over a planning window that holds the whole order,
// on a timescale fitted to the order's span. Leaving it gives the dispatcher back the
// selection, the planning window and the timescale he had.
class ActivitiesByOrderScope
{
public:
    // Before the view loads the order `orderNumber`. From another view type the settings and
    // `timescale` are kept first and the centre selection becomes `centreSelection` ("" or
    // "^" and a centre) with the centres of the order's engineers; the planning window always
    // widens to the order. Returns the custom timescale that shows the order, none when the
    // order has no planned span.
    std::optional<vuvidovur::board::CustomTimescale> Enter(vuvidovur::database::CVuvidovurDoc &document,
                                                           const QString &orderNumber, bool fromOtherView,
                                                           int timescale, const QString &centreSelection = {});
    // Leaving for another view type: the kept settings come back; returns the kept timescale.
    int Leave(vuvidovur::database::CVuvidovurDoc &document) const;

private:
    int m_nSavedTimescale = 0;
};
