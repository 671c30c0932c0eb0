#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One planned activity on an object of a configuration (tsspc200), with the status of
// the service-order activity generated from it. The key is ccfg, crac and aseq.
struct PlannedActivityRec
{
    QString ccfg;
    QString crac;
    qint32 aseq = 0;
    QString dsca;
    QString cagr;
    QString cstp;
    QString cwoc;
    QString crob;
    qint32 oseq = 0;
    core::OleDateTime esct;
    core::OleDateTime lfct;
    core::OleDateTime psct;
    core::OleDateTime pfct;
    double adur = 0.0;
    double trtm = 0.0;
    QString skla;
    QString sklb;
    QString sklc;
    QString orno; // the generated service order; empty when none
    qint32 acln = 0;
    qint32 stat = 0; // 5 Free, 10 Released, 15 Final
    quint8 appo = 0;
    qint32 asta = 0; // status of the generated activity; 0 when there is none

    bool IsSameKey(const PlannedActivityRec &other) const
    {
        return ccfg == other.ccfg && crac == other.crac && aseq == other.aseq;
    }

    // The 22 fields of an ERP planned-activity record; trtm is not sent and keeps its value.
    // False, nothing changed, for a record holding a number a field cannot hold.
    bool Parse(const QString &text);
    // A row of all tsspc200 columns and tssoc210.asta bound as "asta".
    void FillFromBinding(const odbc::BoundRow &row);
};

class CPlannedActivityList : public RecordList<PlannedActivityRec>
{
public:
    // Matches ccfg and crac without trailing blanks and aseq; the found element is copied
    // into the argument with its ccfg and crac trimmed that way.
    bool Find(PlannedActivityRec &plannedActivity);
    // Replaces, in its place, the first element whose key equals the given one exactly.
    bool Replace(const PlannedActivityRec &key, const PlannedActivityRec &plannedActivity);
};

} // namespace vuvidovur::records
