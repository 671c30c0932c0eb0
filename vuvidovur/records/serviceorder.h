#pragma once

#include "platform/core/oledatetime.h"
#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// One service order as the planning board shows and changes it: a tssoc200 row with its
// location address, configuration description and related engineer names.
struct ServiceOrderRec
{
    QString orno; // the key
    QString ccfg;
    QString configurationDescription;
    QString preferredEngineerName;
    QString cprj;
    core::OleDateTime ordt;
    qint32 osta = 0;
    QString cwoc;
    QString csar;
    QString emno;
    quint8 blyn = 0;
    quint8 emer = 0;
    quint8 ityn = 0;
    double ordu = 0.0;
    double tvdu = 0.0;
    core::OleDateTime pstm;
    core::OleDateTime pftm;
    core::OleDateTime estm;
    core::OleDateTime lftm;
    quint8 otim = 0;
    quint8 appo = 0;
    quint8 rsrp = 0;
    core::OleDateTime ract;
    core::OleDateTime tstm;
    core::OleDateTime astm;
    core::OleDateTime aftm;
    QString csco;
    QString csqu;
    QString stbp;
    QString stna;
    QString lcad;
    QString nama;
    QString namc;
    QString hono;
    QString name;
    QString pstc;
    QString crit;
    QString firstPreferredEngineerName;
    QString secondPreferredEngineerName;
    QString responsibleEngineerName;
    QString objectEngineerName;

    bool IsSameOrder(const ServiceOrderRec &other) const { return orno == other.orno; }

    // Sets the 22 fields of an ERP order record (ccfg, osta, cwoc, ... crit); orno and the
    // members the record does not carry keep their values. A blank text changes nothing. A
    // record holding a number a field cannot hold (see ParseMembers) changes nothing either and
    // gives false: the answer is refused.
    bool Parse(const QString &text);

    // A row of all tssoc200 columns.
    void FillFromBinding(const odbc::BoundRow &row);
    // A row of the named columns orno, ccfg, ordt, osta, cwoc, csar, emno, blyn, emer, ityn,
    // crit, ordu, tvdu, pstm, pftm, estm, lftm, otim, appo, rsrp, ract, tstm, astm, aftm,
    // stna, lcad and the address texts nama, name, pstc.
    void FillFromColumnBinding(const odbc::BoundRow &row);
    // A row of all tssoc200 and tccom130 columns plus the joined names of joinedcolumns.h:
    // cfg_dsca, teca_name, tecb_name, tecr_name and obje_name.
    void FillFromJoinedBinding(const odbc::BoundRow &row);
};

// The first non-empty of the object engineer, the first and second preferred and the
// responsible engineer names.
QString ChoosePreferredEngineerName(const QString &objectEngineer, const QString &first, const QString &second,
                                    const QString &responsible);

class CServiceOrderList : public RecordList<ServiceOrderRec>
{
public:
    // Removes the first element with the same order number.
    bool Remove(const ServiceOrderRec &order);
    // The first element with the same order number is copied into the argument.
    bool Find(ServiceOrderRec &order);
    // The first element with the given order number is replaced in its place.
    bool Replace(const QString &orno, const ServiceOrderRec &order);
};

} // namespace vuvidovur::records
