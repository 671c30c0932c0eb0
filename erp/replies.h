#pragma once

#include "erp/row.h"
#include "erp/store.h"

#include <QString>

#include <optional>

namespace erp::reply {

// The record texts that the planning functions hand back, field for field in the order
// in which the board's parsers read them.

// Service order (22 fields, separated by the character 2): ccfg, osta, cwoc, csar, emno,
// blyn, ityn, emer, ordu, tvdu, pstm, pftm, estm, lftm, otim, appo, rsrp, ract, tstm,
// astm, aftm, crit. The order number is not part of it.
QString order(const Row &order);

// Full activity (43 fields, separated by the character 1): the activity's own fields,
// one assignment line (asln 0 and empty values when none), the preferred engineer's
// name, the order's configuration and the descriptions of object and configuration.
QString activity(Store &store, const Row &activity, const std::optional<Row> &assignment);

// Activity times (7 fields, character 2): acln, estm, pstm, pftm, lftm, asta, appo.
QString activityTimes(const Row &activity);

// Assignment line (12 fields, character 2): asln, acln, emno, dltm, actm, rjtm, pstm,
// pftm, astm, aftm, jctm, ltct.
QString assignment(const Row &assignment);

// Engineer of an order (4 fields, character 2): orno, line, emno, acln.
QString orderEngineer(const Row &engineer);

// Planned activity (22 fields, character 2): ccfg, crac, aseq, dsca, cagr, cstp, cwoc,
// crob, oseq, esct, psct, pfct, lfct, adur, skla, sklb, sklc, appo, stat, orno, acln and
// the status of the activity generated from it (0 when none).
QString plannedActivity(Store &store, const Row &planned);

// The name the board shows as an activity's preferred engineer: the object's engineer,
// else the configuration's first, second or responsible engineer.
QString preferredEngineerName(Store &store, const QString &ccfg, const QString &crob, int oseq);

} // namespace erp::reply
