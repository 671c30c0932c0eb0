#pragma once

#include "platform/odbc/boundrow.h"
#include "vuvidovur/records/recordlist.h"

#include <QString>

namespace vuvidovur::records {

// Reference data of the planning board. Each fill reads the columns of its table by
// their database names; a column whose status is not OK gives the empty text or 0.

// A service configuration (tscfg220).
struct ConfigurationRec
{
    QString ccfg;
    QString dsca;
    QString cadr; // location address
    QString cwoc; // service centre
    QString csar; // service area
    QString teca; // first preferred engineer
    QString tecb; // second preferred engineer
    QString cusc; // usage class
    QString czon; // distance zone
    double dist = 0.0; // travel distance
    double trti = 0.0; // travelling time
    QString ccal; // calendar
    QString ofbp; // sold-to business partner

    void FillFromBinding(const odbc::BoundRow &row);
};

class CConfigurationList : public RecordList<ConfigurationRec>
{
public:
    // The 0-based index of the first configuration with exactly this code, or -1.
    int Find(const QString &ccfg);
};

// A service object installed in a configuration (tscfg200).
struct ObjectRec
{
    QString ccfg;
    QString crob;
    qint32 oseq = 0;
    QString dsca;
    QString emno; // the object's engineer
    QString cusc; // usage class
    QString manu; // manufacturer
    QString ccal; // calendar
    QString cdel; // location address

    void FillFromBinding(const odbc::BoundRow &row);
};

using CObjectList = RecordList<ObjectRec>;

// The key of an object among all objects: its configuration, object and number.
inline QString ObjectKey(const QString &ccfg, const QString &crob, qint32 oseq)
{
    return ccfg + u'\x01' + crob + u'\x01' + QString::number(oseq);
}

// A service centre (tsmdm100).
struct ServiceCenterRec
{
    qint32 reserved = 0; // no fill sets it
    QString cwoc;
    QString dsca;
    qint32 wctp = 0;
    QString cmwc; // one blank when the column is NULL

    void FillFromBinding(const odbc::BoundRow &row);
};

class CServiceCenterList : public RecordList<ServiceCenterRec>
{
public:
    // Matches cwoc without trailing blanks; copies the element, its cwoc trimmed that way.
    bool Find(ServiceCenterRec &center);
};

// A service area (tsmdm105).
struct ServiceAreaRec
{
    QString csar;
    QString dsca;
    qint32 artp = 0;
    QString cmsa;
    QString cwoc; // the area's service centre

    void FillFromBinding(const odbc::BoundRow &row);
};

class CServiceAreaList : public RecordList<ServiceAreaRec>
{
public:
    // Matches csar exactly.
    bool Find(ServiceAreaRec &area);
};

// A service type (tsmdm030).
struct ServiceTypeRec
{
    QString cstp;
    QString dsca;
    QString prod;
    QString ract; // availability type
    quint8 dahe = 0;

    void FillFromBinding(const odbc::BoundRow &row);
};

using CServiceTypeList = RecordList<ServiceTypeRec>;

// A skill (tsmdm130).
struct SkillRec
{
    QString skll;
    QString dsca;

    void FillFromBinding(const odbc::BoundRow &row);
};

class CSkillList : public RecordList<SkillRec>
{
public:
    // Matches skll, both sides without trailing blanks; copies skll (trimmed) and dsca.
    bool Find(SkillRec &skill);
};

// An availability type (tcccp001).
struct CodeDescRec
{
    QString ract;
    QString dsca;

    void FillFromBinding(const odbc::BoundRow &row);
};

using CCodeDescList = RecordList<CodeDescRec>;

// A priority time scale (tsclm024).
struct PriorityTimeScaleRec
{
    double sltt = 0.0; // the scale's number of hours
    QString dsca;

    void FillFromBinding(const odbc::BoundRow &row);
};

class CPriorityTimeScaleList : public RecordList<PriorityTimeScaleRec>
{
public:
    // The smallest scale that reaches the given hours (the earliest of equal ones); the
    // last scale when none does; an empty record for an empty list.
    PriorityTimeScaleRec FindInRange(double hours) const;
};

// A response time (tsclm020).
struct ResponseTimeRec
{
    QString crtc;
    double rctt = 0.0;
    double enst = 0.0;
    double sltn = 0.0;

    void FillFromBinding(const odbc::BoundRow &row);
};

using CResponseTimeList = RecordList<ResponseTimeRec>;

} // namespace vuvidovur::records
