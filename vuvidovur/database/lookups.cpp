// The single-record lookups of CVuvidovurDb.

#include "vuvidovur/database/bindings.h"
#include "vuvidovur/database/fieldreads.h"
#include "vuvidovur/database/lookupsql.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/employee.h"
#include "vuvidovur/records/serviceorder.h"
#include "vuvidovur/records/usersettings.h"

namespace vuvidovur::database {

using namespace records;

namespace {

// The first of the four names (object engineer, teca, tecb, tecr) that is not blank, trimmed;
// the empty text when all are blank.
QString FirstNonBlankName(odbc::Recordset &recordset)
{
    // The column order is the order of preference and must match the four names the statements
    // select. For '', a few blanks, 'B' and 'C' the result is 'B'.
    for (int position = 1; position <= 4; ++position) {
        const QString name = fieldreads::RequiredText(recordset, position).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace

int CVuvidovurDb::GetPreferrredEngineerForOrder(const ServiceOrderRec &order, QString &name)
{
    // The four-name statement uses SQL Server functions, so the other dialect takes the name from
    // the general completion of an order. That fills a whole record, hence the copy of the const
    // argument.
    if (!m_dialect.isSqlServer()) {
        ServiceOrderRec copy = order;
        const int result = GetRemainingOrderFields(copy, PartialCompletion);
        name = copy.preferredEngineerName;
        return result;
    }
    return Guarded(QStringLiteral("GetPreferrredEngineerForOrder"), [&] {
        odbc::Recordset recordset = Query(lookupsql::PreferredEngineersOfOrder(m_dialect, order.orno));
        // An order that is not found leaves `name` as the caller passed it and still returns 1; a
        // row with four blank names sets it to the empty text.
        if (recordset.next())
            name = FirstNonBlankName(recordset);
        return 1;
    });
}

int CVuvidovurDb::GetPreferredEngineerForActivity(const ActivityRec &activity, QString &name)
{
    if (!m_dialect.isSqlServer()) {
        // The completion needs an order record, so one is made with just the number and
        // configuration. It takes the order's configuration carried by the activity, not the
        // activity's own ccfg.
        ServiceOrderRec order;
        order.orno = activity.orno;
        order.ccfg = activity.orderConfiguration;
        const int result = GetRemainingOrderFields(order, PartialCompletion);
        name = order.preferredEngineerName;
        return result;
    }
    return Guarded(QStringLiteral("GetPreferredEngineerForActivity"), [&] {
        odbc::Recordset recordset =
            Query(lookupsql::PreferredEngineersOfActivity(m_dialect, activity.orno, activity.acln));
        // As for an order, a missing row keeps the caller's `name` and counts as success.
        if (recordset.next())
            name = FirstNonBlankName(recordset);
        return 1;
    });
}

int CVuvidovurDb::GetActivitiesForOrder(const ServiceOrderRec &order, QString &lines)
{
    // Cleared before the query, so that lines of an earlier call cannot remain if it fails.
    lines.clear();
    return Guarded(QStringLiteral("GetActivitiesForOrder"), [&] {
        odbc::Recordset recordset = Query(lookupsql::ActivityLines(m_dialect, order.orno));
        // Character 1 follows every number, the last one too: activities 10 and 20 give "10",
        // character 1, "20", character 1. Splitting on it therefore yields an empty last part. The
        // statement sets no order for the numbers.
        while (recordset.next())
            lines += QString::number(fieldreads::RequiredInteger(recordset, 1)) + QChar(1);
        return 1;
    });
}

int CVuvidovurDb::GetSkillCountOfEngineer(const UserSettingsRec &settings, const EmployeeRec &engineer, int &count)
{
    // Set first, so that the exit without a query below reports zero.
    count = 0;
    const QString sql = lookupsql::SkillCount(m_dialect, engineer.emno, settings.skse);
    // No statement means that no skill is selected; that is a success with count 0, and the
    // database is not asked.
    if (sql.isEmpty())
        return 1;
    return Guarded(QStringLiteral("GetSkillCountOfEngineer"), [&] {
        odbc::Recordset recordset = Query(sql);
        // COUNT(*) without grouping gives one row even when nothing matches, so asking for a row
        // is no restriction on the engineer.
        fieldreads::RequireRow(recordset);
        count = fieldreads::RequiredInteger(recordset, 1);
        return 1;
    });
}

// The record is both key and result: its orno selects the row, and the fields are then overwritten
// from it. The result is 1 when an order was read and 0 when there is none.
int CVuvidovurDb::GetOrder(ServiceOrderRec &order)
{
    return Guarded(QStringLiteral("GetOrder"), [&] {
        int found = 0;
        ReadRows(lookupsql::Order(m_dialect, order.orno), bindings::OrderNamedColumns(),
                 [&](const odbc::BoundRow &row) {
                     // The callback has no way to end the reading, so it passes over further rows
                     // and the first one stands.
                     if (found)
                         return;
                     order.FillFromColumnBinding(row);
                     found = 1;
                 });
        return found;
    });
}

int CVuvidovurDb::LoadAssignedOrder(ServiceOrderRec &order)
{
    return Guarded(QStringLiteral("LoadAssignedOrder"), [&] {
        odbc::Recordset recordset = Query(lookupsql::AssignedOrderDetails(m_dialect, order.orno));
        // An order that is not found leaves the record unchanged and still returns 1.
        if (!recordset.next())
            return 1;
        // Every detail column may be NULL: an order without those codes, an address row that is
        // missing or lacks a house number; NULL reads as the empty text.
        order.csco = fieldreads::OptionalText(recordset, 1);
        order.csqu = fieldreads::OptionalText(recordset, 2);
        order.stbp = fieldreads::OptionalText(recordset, 3);
        // For this dialect the statement selects just the three columns read so far, so positions
        // from 4 on do not exist and the full completion supplies the rest.
        if (!m_dialect.isSqlServer())
            return GetRemainingOrderFields(order, FullCompletion);
        // Trailing blanks are removed in the record itself, so that a code made of blanks counts
        // as empty in the test below.
        while (order.lcad.endsWith(QLatin1Char(' ')))
            order.lcad.chop(1);
        // Without an address code the five address fields keep the values they had.
        if (!order.lcad.isEmpty()) {
            // Positions 4, 5, 6, 8 and 9 belong to the address; 7 is the configuration's
            // description, which the statement selects in between.
            order.nama = fieldreads::OptionalText(recordset, 4);
            order.namc = fieldreads::OptionalText(recordset, 5);
            order.hono = fieldreads::OptionalText(recordset, 6);
            order.name = fieldreads::OptionalText(recordset, 8);
            order.pstc = fieldreads::OptionalText(recordset, 9);
        }
        order.configurationDescription = fieldreads::OptionalText(recordset, 7);
        // Positions 10 to 13 follow the four names of the statement: object engineer, teca, tecb,
        // tecr.
        order.objectEngineerName = fieldreads::OptionalText(recordset, 10);
        order.firstPreferredEngineerName = fieldreads::OptionalText(recordset, 11);
        order.secondPreferredEngineerName = fieldreads::OptionalText(recordset, 12);
        order.responsibleEngineerName = fieldreads::OptionalText(recordset, 13);
        // This has to come after the four names are stored, since it chooses among those fields.
        order.preferredEngineerName =
            ChoosePreferredEngineerName(order.objectEngineerName, order.firstPreferredEngineerName,
                                        order.secondPreferredEngineerName, order.responsibleEngineerName);
        return 1;
    });
}

int CVuvidovurDb::GetObjectDesc(const ActivityRec &activity, QString &description)
{
    return Guarded(QStringLiteral("GetObjectDesc"), [&] {
        odbc::Recordset recordset =
            Query(lookupsql::ObjectDescription(m_dialect, activity.ccfg, activity.crob, activity.oseq));
        // Unlike the configuration lookup below, this one insists on a row, and `description` is
        // written only after that check.
        fieldreads::RequireRow(recordset);
        description = fieldreads::RequiredText(recordset, 1);
        return 1;
    });
}

int CVuvidovurDb::GetConfigurationDesc(const QString &configuration, QString &description)
{
    // A blank code means no configuration: the description becomes empty and no query is run.
    if (configuration.trimmed().isEmpty()) {
        description.clear();
        return 1;
    }
    return Guarded(QStringLiteral("GetConfigurationDesc"), [&] {
        odbc::Recordset recordset = Query(lookupsql::ConfigurationDescription(m_dialect, configuration));
        // An unknown code leaves the caller's text in place, so a caller that wants it empty must
        // clear it first.
        if (recordset.next())
            description = fieldreads::RequiredText(recordset, 1);
        return 1;
    });
}

int CVuvidovurDb::LoadConfigurationDescriptions(QHash<QString, QString> &descriptions)
{
    return Guarded(QStringLiteral("LoadConfigurationDescriptions"), [&] {
        odbc::Recordset recordset = Query(lookupsql::ConfigurationDescriptions(m_dialect));
        // The hash is not cleared: existing codes get the new text and other old entries stay. The
        // description is read as optional because NVL with '' still gives NULL where '' counts as
        // NULL.
        while (recordset.next())
            descriptions.insert(fieldreads::RequiredText(recordset, 1), fieldreads::OptionalText(recordset, 2));
        return 1;
    });
}

int CVuvidovurDb::LoadObjectDescriptions(QHash<QString, QString> &descriptions)
{
    return Guarded(QStringLiteral("LoadObjectDescriptions"), [&] {
        odbc::Recordset recordset = Query(lookupsql::ObjectDescriptions());
        while (recordset.next()) {
            const odbc::Field<QString> description = recordset.text(4);
            // Objects with a NULL description are left out, so a missing key can also mean an
            // object without a description. As above, the hash is added to and not cleared.
            if (!description.isNull())
                descriptions.insert(ObjectKey(fieldreads::RequiredText(recordset, 1),
                                              fieldreads::RequiredText(recordset, 2),
                                              fieldreads::RequiredInteger(recordset, 3)),
                                    description.value);
        }
        return 1;
    });
}

int CVuvidovurDb::GetActivitySpecificEngineer(const ActivityRec &activity, QString &name)
{
    return Guarded(QStringLiteral("GetActivitySpecificEngineer"), [&] {
        odbc::Recordset recordset = Query(lookupsql::ActivitySpecificEngineer(m_dialect, activity.orno, activity.acln));
        // An activity without an assignment line gives no row. With several lines only the first
        // row is read, and the statement does not define which engineer that is.
        fieldreads::RequireRow(recordset);
        name = fieldreads::RequiredText(recordset, 1);
        return 1;
    });
}

int CVuvidovurDb::GetEngineerFromOrder(const ActivityRec &activity, QString &name)
{
    return Guarded(QStringLiteral("GetEngineerFromOrder"), [&] {
        // Only the order number is used, so all activities of one order get the same name.
        odbc::Recordset recordset = Query(lookupsql::EngineerOfOrder(m_dialect, activity.orno));
        fieldreads::RequireRow(recordset);
        name = fieldreads::RequiredText(recordset, 1);
        return 1;
    });
}

int CVuvidovurDb::LoadActivity(ActivityRec &activity)
{
    // The other dialect completes the given record in place; the joined statement below is for SQL
    // Server only.
    if (!m_dialect.isSqlServer())
        return GetRemainingActyFields(activity, PartialCompletion);
    return Guarded(QStringLiteral("LoadActivity"), [&] {
        // Works as GetOrder does: the number and line in the record are the key, the first row
        // fills it, and 0 means that no such activity was found.
        int found = 0;
        ReadRows(lookupsql::Activity(m_dialect, activity.orno, activity.acln), bindings::ActivityJoined(),
                 [&](const odbc::BoundRow &row) {
                     if (found)
                         return;
                     activity.FillFromJoinedBinding(row);
                     found = 1;
                 });
        return found;
    });
}

} // namespace vuvidovur::database
