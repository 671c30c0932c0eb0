#pragma once

#include "datacopy/copycontext.h"
#include "datacopy/copymarks.h"
#include "datacopy/rowreplace.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace datacopy {

// How a mirror column takes its ERP getter's value.
enum class Conversion {
    AsReturned,
    Flag, // 1 when the getter returns 1, else 0
    Rounded, // two decimals, halves to even
    Date, // the ERP date object's local date and time, NULL when it holds none
    BlankOnOracle, // an empty text becomes one blank on platform 2
};

struct FieldMap
{
    QString column;
    QString getter;
    Conversion conversion = Conversion::AsReturned;
    bool wholeOnly = false; // written only from a whole record (not from an audit object)
};

struct AuditRange
{
    QString field;
    QVariant from;
    QVariant to;
};

struct ErrorTexts
{
    QString source;
    QString description;
};

// Everything one mirror table's copy needs beyond the shared pattern. The key columns
// are the first `keyColumns` fields of the map; a key's values are the mapped values, so
// a row is found again exactly as it was stored.
struct FamilySpec
{
    QString code;
    QString managerProgId;
    QString businessProgId;

    // The full copy's list call; Show() instead of a list for a single-record entity.
    QString listMember = QStringLiteral("List");
    QVariantList listBounds;
    bool show = false;

    std::vector<FieldMap> fields;
    int keyColumns = 1;

    std::vector<AuditRange> auditParameters;
    QStringList outputFields;

    ErrorTexts fullErrors;
    ErrorTexts changedErrors;

    // Orders and activities: the full copy lists per run of the table's status filter
    // (listBounds then the run's lowest and highest status), and under the exclude filters
    // the changed copy leaves out and removes records of the excluded statuses.
    QString statusGetter;
    // Orders, activities and assignment lines: tsfullsyncs stamps and a change log
    // (<code>_audit) keyed like the table.
    bool fullSyncAndChangeLog = false;
    // Assignment lines: the change log also holds the line's activity.
    QString changeLogActivityColumn;
    QString changeLogActivityGetter;

    // The whole record fetched again in the changed copy (member, then the key twice and
    // these extra bounds); for orders only when the row is new or its sold-to partner
    // changed.
    QString reReadMember;
    QVariantList reReadExtraBounds;
    bool reReadOnPartnerChange = false;

    bool statusFiltered() const { return !statusGetter.isEmpty(); }
};

// The table-family specs of the mirror tables copied row by row.
const FamilySpec *FamilyOf(const QString &tableCode);

// Copies the table: method 1 in full, 2 the changed records (in full while a full copy that
// broke off is still due); any other method nothing.
void CopyFamily(CopyContext &context, const FamilySpec &spec, int method, CopyMarks &marks);

} // namespace datacopy
