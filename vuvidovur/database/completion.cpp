// The per-row completion of order and activity fields (the rows of type 2 statements), with
// its address cache. Every statement here is plain SQL with quoted, quote-doubled values.

#include "vuvidovur/database/fieldreads.h"
#include "vuvidovur/database/vuvidovurdb.h"
#include "vuvidovur/records/activity.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/serviceorder.h"

namespace vuvidovur::database {

using namespace records;

namespace {

// The text values of the statements below are put in through this helper, so a quote inside a code
// cannot end its literal early.
QString Quoted(const QString &value)
{
    return PlainTextLiteral(value);
}

// The positions rely on the slot order that GetAddressDetails fills: nama, namc, hono, name, pstc.
// A change to one order needs the same change in the other.
AddressTexts ToAddress(const KeyTextRec &entry)
{
    return {entry.texts[0], entry.texts[1], entry.texts[2], entry.texts[3], entry.texts[4]};
}

} // namespace

// The names, not the codes, of the three engineers of one configuration. A name is empty when its
// code is blank or has no row in tsmdm140.
struct CVuvidovurDb::EngineerNames
{
    QString first;
    QString second;
    QString responsible;
};

// Returns 0 for an empty code without asking the database, and 1 once the query has run, even if
// no row matched. A caller therefore cannot tell an unknown address from a found one by the
// result; the texts simply stay as they were passed in.
int CVuvidovurDb::GetAddressDetails(const QString &code, KeyTextRec &address)
{
    if (code.isEmpty())
        return 0;
    return Guarded(QStringLiteral("GetAddressDetails"), [&] {
        address.key = code;
        odbc::Recordset recordset = Query(
            QStringLiteral("SELECT tccom130.* FROM tccom130 WHERE tccom130.cadr = ") + Quoted(code), SqlKind::Plain);
        if (recordset.next()) {
            // The row is read by column name because the statement selects every column; the order
            // of these names decides which slot of the entry each text lands in.
            const char *columns[] = {"nama", "namc", "hono", "name", "pstc"};
            for (int i = 0; i < 5; ++i)
                address.texts[i] = recordset.text(columns[i]).value;
        }
        return 1;
    });
}

// Gives the address of a code, asking the database only the first time the code is seen. An empty
// code returns an empty entry and is never cached.
KeyTextRec CVuvidovurDb::CachedAddress(const QString &code)
{
    KeyTextRec entry;
    if (code.isEmpty())
        return entry;
    entry.key = code;
    // Find compares entry.key, so the key has to be set first. On a miss the entry is filled and
    // added; a code without a row is added with empty texts too, which spares the same fruitless
    // query for later rows.
    if (!m_keyTextCache.Find(entry)) {
        GetAddressDetails(code, entry);
        m_keyTextCache.Add(entry);
    }
    return entry;
}

// Reads the address afresh on each call and leaves the cache alone. The object and configuration
// addresses of an activity come this way, while the order address goes through CachedAddress.
KeyTextRec CVuvidovurDb::DirectAddress(const QString &code)
{
    KeyTextRec entry;
    if (!code.isEmpty())
        GetAddressDetails(code, entry);
    return entry;
}

// An empty code gives an empty name without a query, and so does a code without a row. A row whose
// dsca is NULL throws instead, which the Guarded block of the calling completion has to take.
QString CVuvidovurDb::EngineerName(const QString &engineer)
{
    if (engineer.isEmpty())
        return {};
    odbc::Recordset recordset = Query(
        QStringLiteral("SELECT tsmdm140.dsca FROM tsmdm140 WHERE tsmdm140.emno = ") + Quoted(engineer), SqlKind::Plain);
    return recordset.next() ? fieldreads::RequiredText(recordset, 1) : QString();
}

// Reads the three engineer codes of a configuration in one query and then looks up each name on
// its own, so one call costs up to four queries. With an empty or unknown configuration the codes
// stay empty and no name is queried.
CVuvidovurDb::EngineerNames CVuvidovurDb::ConfigurationEngineers(const QString &configuration)
{
    QString codes[3];
    if (!configuration.isEmpty()) {
        odbc::Recordset recordset = Query(
            QStringLiteral("SELECT tscfg220.teca, tscfg220.tecb, tscfg220.tecr FROM tscfg220 WHERE tscfg220.ccfg = ")
                + Quoted(configuration),
            SqlKind::Plain);
        if (recordset.next()) {
            // Field positions start at 1, hence i + 1. Trimming turns a code of blanks only into
            // the empty text, for which EngineerName skips its query; "E12  " becomes "E12".
            for (int i = 0; i < 3; ++i)
                codes[i] = TrimTrailingBlanks(fieldreads::RequiredText(recordset, i + 1));
        }
    }
    EngineerNames names;
    names.first = EngineerName(codes[0]);
    names.second = EngineerName(codes[1]);
    names.responsible = EngineerName(codes[2]);
    return names;
}

// The inner select finds the engineer code of one object by configuration, object and sequence. If
// no such object exists it yields NULL, which equals no emno, so the result is the empty text.
QString CVuvidovurDb::ObjectEngineerName(const QString &configuration, const QString &object, int sequence)
{
    odbc::Recordset recordset =
        Query(QStringLiteral("SELECT tsmdm140.dsca FROM tsmdm140 WHERE tsmdm140.emno = (SELECT tscfg200.emno FROM "
                             "tscfg200 WHERE tscfg200.ccfg = ")
                  + Quoted(configuration) + QStringLiteral(" AND tscfg200.crob = ") + Quoted(object)
                  + QStringLiteral(" AND tscfg200.oseq = ") + QString::number(sequence) + QLatin1Char(')'),
              SqlKind::Plain);
    return recordset.next() ? fieldreads::RequiredText(recordset, 1) : QString();
}

// Fills the looked-up fields of an order. Mode 1 reads the address, the configuration description
// and the engineer names; mode 2 refreshes the engineer names only. Any other mode returns 1 and
// leaves the order untouched.
int CVuvidovurDb::GetRemainingOrderFields(ServiceOrderRec &order, int mode)
{
    if (mode != 1 && mode != 2)
        return 1;
    return Guarded(QStringLiteral("GetRemainingOrderFields"), [&] {
        if (mode == 1) {
            const AddressTexts address = ToAddress(CachedAddress(order.lcad));
            order.nama = address.nama;
            order.namc = address.namc;
            order.hono = address.hono;
            order.name = address.name;
            order.pstc = address.pstc;
            // Cleared before the lookup, so a record that is filled again does not keep the
            // description of an earlier configuration when no row is found.
            order.configurationDescription.clear();
            if (!order.ccfg.isEmpty()) {
                odbc::Recordset recordset = Query(
                    QStringLiteral("SELECT tscfg220.dsca FROM tscfg220 WHERE tscfg220.ccfg = ") + Quoted(order.ccfg),
                    SqlKind::Plain);
                if (recordset.next())
                    order.configurationDescription = fieldreads::RequiredText(recordset, 1);
            }
        }
        const EngineerNames names = ConfigurationEngineers(order.ccfg);
        order.firstPreferredEngineerName = names.first;
        order.secondPreferredEngineerName = names.second;
        order.responsibleEngineerName = names.responsible;

        order.objectEngineerName.clear();
        odbc::Recordset firstActivity = Query(
            QStringLiteral("SELECT tssoc210.ccfg, tssoc210.crob, tssoc210.oseq FROM tssoc210 WHERE tssoc210.orno = ")
                + Quoted(order.orno)
                + QStringLiteral(" AND tssoc210.acln = (SELECT MIN(tssoc210.acln) FROM tssoc210 WHERE "
                                 "tssoc210.orno = ")
                + Quoted(order.orno) + QLatin1Char(')'),
            SqlKind::Plain);
        // An order without activities keeps the empty object engineer name set above.
        if (firstActivity.next()) {
            const QString configuration = fieldreads::RequiredText(firstActivity, 1);
            const QString object = fieldreads::RequiredText(firstActivity, 2);
            const qint32 sequence = fieldreads::RequiredInteger(firstActivity, 3);
            order.objectEngineerName = ObjectEngineerName(configuration, object, sequence);
        }
        // Comes last because it chooses among all four names, which must already hold the values
        // of this order.
        order.preferredEngineerName =
            ChoosePreferredEngineerName(order.objectEngineerName, order.firstPreferredEngineerName,
                                        order.secondPreferredEngineerName, order.responsibleEngineerName);
        return 1;
    });
}

// Fills the looked-up fields of an activity. Mode 1 also reads the activity's tssoc206 line; modes
// 1 and 2 both read the order, engineers, object, configuration and addresses. Any other mode
// returns 1 without a change. The steps build on each other: the order row supplies the codes for
// the later lookups.
int CVuvidovurDb::GetRemainingActyFields(ActivityRec &activity, int mode)
{
    if (mode != 1 && mode != 2)
        return 1;
    return Guarded(QStringLiteral("GetRemainingActyFields"), [&] {
        if (mode == 1) {
            activity.asln = 0;
            activity.assignmentEmno.clear();
            // These pointers pair by index with the column names further down: entry 3 is
            // assignmentPstm and is read from "pstm". Both lists must keep the same order and
            // length.
            core::OleDateTime *dates[] = {&activity.dltm,           &activity.actm,           &activity.rjtm,
                                          &activity.assignmentPstm, &activity.assignmentPftm, &activity.assignmentAstm,
                                          &activity.assignmentAftm, &activity.jctm,           &activity.ltct};
            // All nine dates start as null, so an activity without a tssoc206 row shows none from
            // an earlier fill.
            for (core::OleDateTime *date : dates)
                *date = core::OleDateTime::null();
            odbc::Recordset line =
                Query(QStringLiteral("SELECT tssoc206.* FROM tssoc206 WHERE tssoc206.orno = ") + Quoted(activity.orno)
                          + QStringLiteral(" AND tssoc206.acln = ") + Quoted(QString::number(activity.acln)),
                      SqlKind::Plain);
            if (line.next()) {
                activity.asln = fieldreads::RequiredInteger(line, line.position("asln"));
                activity.assignmentEmno = fieldreads::RequiredText(line, line.position("emno"));
                const char *columns[] = {"dltm", "actm", "rjtm", "pstm", "pftm", "astm", "aftm", "jctm", "ltct"};
                // The dates may be NULL in the table and then stay null, whereas a NULL asln or
                // emno above throws.
                for (int i = 0; i < 9; ++i)
                    *dates[i] = fieldreads::OptionalDate(line, line.position(columns[i]));
            }
        }

        // The order fields are reset first, so with no order row the empty codes also lead to an
        // empty address and no configuration engineers.
        activity.orderBlyn = 0;
        activity.orderEmer = 0;
        activity.orderLcad.clear();
        activity.orderStna.clear();
        activity.orderConfiguration.clear();
        odbc::Recordset order =
            Query(QStringLiteral("SELECT tssoc200.blyn, tssoc200.emer, tssoc200.lcad, tssoc200.stna, tssoc200.ccfg "
                                 "FROM tssoc200 WHERE tssoc200.orno = ")
                      + Quoted(activity.orno),
                  SqlKind::Plain);
        if (order.next()) {
            // Any non-zero value becomes 1, so a stored 2 reads as 1.
            activity.orderBlyn = fieldreads::RequiredInteger(order, 1) ? 1 : 0;
            activity.orderEmer = fieldreads::RequiredInteger(order, 2) ? 1 : 0;
            activity.orderLcad = fieldreads::RequiredText(order, 3);
            activity.orderStna = fieldreads::RequiredText(order, 4);
            activity.orderConfiguration = fieldreads::RequiredText(order, 5);
        }
        // Needs orderLcad from the row just read. Many activities can share one order address,
        // which is why this one is cached.
        activity.orderAddress = ToAddress(CachedAddress(activity.orderLcad));

        const EngineerNames names = ConfigurationEngineers(activity.orderConfiguration);
        activity.firstPreferredEngineerName = names.first;
        activity.secondPreferredEngineerName = names.second;
        activity.responsibleEngineerName = names.responsible;
        // Uses the activity's own configuration, object and sequence, while the three names above
        // come from the configuration of the order.
        activity.objectEngineerName = ObjectEngineerName(activity.ccfg, activity.crob, activity.oseq);
        activity.preferredEngineerName =
            ChoosePreferredEngineerName(activity.objectEngineerName, activity.firstPreferredEngineerName,
                                        activity.secondPreferredEngineerName, activity.responsibleEngineerName);

        activity.objectDescription.clear();
        activity.objectAddressCode.clear();
        odbc::Recordset object =
            Query(QStringLiteral("SELECT tscfg200.dsca, tscfg200.cdel FROM tscfg200 WHERE tscfg200.ccfg = ")
                      + Quoted(activity.ccfg) + QStringLiteral(" AND tscfg200.crob = ") + Quoted(activity.crob)
                      + QStringLiteral(" AND tscfg200.oseq = ") + Quoted(QString::number(activity.oseq)),
                  SqlKind::Plain);
        if (object.next()) {
            activity.objectDescription = fieldreads::RequiredText(object, 1);
            activity.objectAddressCode = fieldreads::RequiredText(object, 2);
        }
        // With no object row the code is still empty, and DirectAddress then returns empty texts
        // without a query.
        activity.objectAddress = ToAddress(DirectAddress(activity.objectAddressCode));

        activity.configurationDescription.clear();
        activity.configurationAddressCode.clear();
        if (!activity.orderConfiguration.isEmpty()) {
            odbc::Recordset configuration =
                Query(QStringLiteral("SELECT tscfg220.dsca, tscfg220.cadr FROM tscfg220 WHERE tscfg220.ccfg = ")
                          + Quoted(activity.orderConfiguration),
                      SqlKind::Plain);
            if (configuration.next()) {
                activity.configurationDescription = fieldreads::RequiredText(configuration, 1);
                activity.configurationAddressCode = fieldreads::RequiredText(configuration, 2);
            }
        }
        activity.configurationAddress = ToAddress(DirectAddress(activity.configurationAddressCode));

        // The most specific address wins: the object's, then the configuration's, then the
        // order's. If the first two are empty the order address is taken even when it is empty as
        // well.
        activity.effectiveAddress = !activity.objectAddress.IsEmpty()          ? activity.objectAddress
                                    : !activity.configurationAddress.IsEmpty() ? activity.configurationAddress
                                                                               : activity.orderAddress;
        return 1;
    });
}

} // namespace vuvidovur::database
