#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// The five texts of a tccom130 address as an activity shows them.
struct AddressTexts
{
    QString nama; // location (name)
    QString namc; // address
    QString hono; // house number
    QString name; // city
    QString pstc; // zip code

    bool IsEmpty() const
    {
        return nama.isEmpty() && namc.isEmpty() && hono.isEmpty() && name.isEmpty() && pstc.isEmpty();
    }
};

// One activity of a service order: a tssoc210 row with fields of its order, descriptions,
// engineer names, four addresses and, where assigned, one assignment line of tssoc206.
// The key is orno and acln; an assignment line is named by orno, acln and asln.
struct ActivityRec
{
    QString orno;
    qint32 acln = 0;
    qint32 asta = 0;
    QString dsca;
    QString crac;
    QString cstp;
    QString cagr;
    QString ccfg;
    QString configurationDescription;
    QString crob;
    QString objectDescription;
    qint32 oseq = 0;
    QString preferredEngineerName;
    QString orderConfiguration;
    QString firstPreferredEngineerName;
    QString secondPreferredEngineerName;
    QString responsibleEngineerName;
    QString objectEngineerName;
    QString ccll;
    QString crtc;
    qint32 prpr = 0;
    qint32 cupr = 0;
    qint32 obpr = 0;
    QString cprl;
    QString cstn;
    QString skla;
    QString sklb;
    QString sklc;
    double acdu = 0.0;
    quint8 appo = 0;
    core::OleDateTime assignmentPstm;
    core::OleDateTime assignmentPftm;
    core::OleDateTime estm;
    core::OleDateTime lftm;
    core::OleDateTime assignmentAstm;
    core::OleDateTime assignmentAftm;
    quint8 orderBlyn = 0;
    quint8 orderEmer = 0;
    QString orderLcad;
    QString orderStna;
    QString configurationAddressCode;
    QString objectAddressCode;
    AddressTexts effectiveAddress;
    AddressTexts objectAddress;
    AddressTexts configurationAddress;
    AddressTexts orderAddress;
    qint32 asln = 0; // 0 when no assignment line is held
    QString assignmentEmno;
    core::OleDateTime dltm;
    core::OleDateTime actm;
    core::OleDateTime rjtm;
    core::OleDateTime jctm;
    core::OleDateTime ltct;
    core::OleDateTime pstm;
    core::OleDateTime pftm;
    core::OleDateTime astm;
    core::OleDateTime aftm;

    bool IsSameKey(const ActivityRec &other) const { return orno == other.orno && acln == other.acln; }
    bool IsSameAssignment(const ActivityRec &other) const { return IsSameKey(other) && asln == other.asln; }

    // The 43 fields of a full ERP activity record, split at the character 1 only (a
    // character 2 stays inside a field). A blank text changes nothing. Each parse refuses a
    // record holding a number a field cannot hold: false, and the record is unchanged.
    bool Parse(const QString &text);
    // acln, estm, pstm, pftm, lftm, asta, appo.
    bool ParseTimes(const QString &text);
    // One assignment line: asln, acln, emno, dltm, actm, rjtm, pstm, pftm, astm, aftm, jctm, ltct.
    bool ParseAssignment(const QString &text);

    // A row of all tssoc210 columns.
    void FillFromBinding(const odbc::BoundRow &row);
    // The one-query row of the activity loaders: tssoc210 columns, ord_blyn, ord_emer,
    // ord_lcad, ord_stna, cfg_dsca, obj_dsca, the four engineer names and the obj_, cfg_ and
    // ord_ addresses (joinedcolumns.h). Clears the assignment line.
    void FillFromJoinedBinding(const odbc::BoundRow &row);
    // The row of the activities-by-objects loader: tssoc210 columns, ord_blyn, ord_emer,
    // ord_lcad, ord_stna, ord_ccfg, cfg_cadr, obj_cdel and the three addresses.
    void FillFromObjectBinding(const odbc::BoundRow &row);
    // The object row plus the tssoc206 columns asln, asg_emno, dltm, actm, rjtm, asg_pstm,
    // asg_pftm, asg_astm, asg_aftm, jctm and ltct.
    void FillFromAssignedBinding(const odbc::BoundRow &row);
    // Holds no assignment line any more: asln 0, no engineer, null line times.
    void ClearAssignment();

private:
    void fillAddresses(const odbc::BoundRow &row);
};

class CActivityList : public RecordList<ActivityRec>
{
public:
    // Removes the first element with the same orno and acln.
    bool Remove(const ActivityRec &activity);
    // Removes the first element with the same orno, acln and asln: one assignment line.
    bool RemoveAssignment(const ActivityRec &line);
    // The first element with the same orno and acln is copied into the argument.
    bool Find(ActivityRec &activity);
    // The first element with the same orno, acln and asln is copied into the argument.
    bool FindAssignment(ActivityRec &activity);
    // Empties the out list, then appends every activity of the given one's order in list order.
    void CollectOrderActivities(const ActivityRec &activity, CActivityList &out);
    bool Replace(const ActivityRec &key, const ActivityRec &activity);
    bool ReplaceAssignment(const ActivityRec &key, const ActivityRec &activity);
};

} // namespace vuvidovur::records
