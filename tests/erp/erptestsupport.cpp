#include "erptestsupport.h"

#include "erp/row.h"
#include "erp/tables.h"

#include <QThread>

namespace erptest {

using erp::Row;
namespace table = erp::table;

qint64 localTime(int year, int month, int day, int hour, int minute)
{
    // The result depends on the process's time zone, so the same arguments give different seconds
    // under another TZ.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}

// The folder is declared before the store, so it exists when the database opens and is removed
// only after the store is destroyed.
TempStore::TempStore() : store(std::make_unique<erp::Store>(dir.filePath(QStringLiteral("erp.db"))))
{
}

void insertAssignmentLine(erp::Store &store, const char *orno, int asln, int acln, const char *emno, qint64 start,
                          qint64 finish)
{
    erp::Row line(erp::table::assignments());
    line.set("orno", orno).set("asln", asln).set("acln", acln).set("emno", emno).set("pstm", start).set("pftm", finish);
    store.insert(line);
}

void seedFixture(erp::Store &s)
{
    Row p(table::serviceParameters());
    p.set("comp", kCompany)
        .set("fdow", 2)
        .set("wset", 2)
        .set("plnm", 10)
        .set("untd", "h")
        .set("lrtu", "hour")
        .set("mxit", 48.5);
    s.insert(p);

    Row centre(table::serviceCenters());
    centre.set("cwoc", "AMS").set("dsca", "Amsterdam").set("ccal", "CALAMS");
    s.insert(centre);
    // Only E001 gets a calendar with lines, the CAL1 rows added at the end; the calendar of E002
    // is empty.
    for (auto [emno, name, cal] :
         {std::tuple{"E001", "Anna Bakker", "CAL1"}, std::tuple{"E002", "Bram de Vries", ""}}) {
        Row e(table::engineers());
        e.set("emno", emno).set("dsca", name).set("cwoc", "AMS").set("ccal", cal).set("csar", "A01").set("mpod", 2.0);
        s.insert(e);
    }
    Row cfg(table::configurations());
    cfg.set("ccfg", "CFG1").set("dsca", "Polder Techniek - site 1").set("cwoc", "AMS").set("csar", "A01");
    cfg.set("teca", "E002").set("tecr", "E001").set("cadr", "AD1");
    s.insert(cfg);
    Row obj(table::objects());
    obj.set("ccfg", "CFG1").set("crob", "OBJ1").set("oseq", 1).set("dsca", "Heat pump HP-200").set("emno", "");
    s.insert(obj);

    auto order = [&](const char *orno, int osta, const char *emno, qint64 start, qint64 finish) {
        Row o(table::orders());
        o.set("orno", orno)
            .set("ccfg", "CFG1")
            .set("osta", osta)
            .set("cwoc", "AMS")
            .set("csar", "A01")
            .set("emno", emno);
        o.set("ordu", 3.5).set("tvdu", 0.5).set("pstm", start).set("pftm", finish);
        // Every order shares this window, 1 to 31 January 2030, and the planned times on 8 January
        // fall inside it.
        o.set("estm", localTime(2030, 1, 1, 0)).set("lftm", localTime(2030, 1, 31, 23, 59));
        s.insert(o);
    };
    auto activity = [&](const char *orno, int acln, int asta, qint64 start, qint64 finish, double hours) {
        Row a(table::activities());
        a.set("orno", orno).set("acln", acln).set("asta", asta).set("dsca", QStringLiteral("Activity %1").arg(acln));
        a.set("crac", "RA1").set("cstp", "MNT").set("ccfg", "CFG1").set("crob", "OBJ1").set("oseq", 1);
        a.set("skla", "ELEC").set("acdu", hours).set("pstm", start).set("pftm", finish);
        a.set("estm", localTime(2030, 1, 1, 0)).set("lftm", localTime(2030, 1, 31, 23, 59));
        s.insert(a);
    };
    const qint64 t8 = localTime(2030, 1, 8, 8), t10 = localTime(2030, 1, 8, 10), t12 = localTime(2030, 1, 8, 12);
    order("SO1", 10, "E001", t8, t12);
    activity("SO1", 1, 10, t8, t10, 2.0);
    // The planned span is two hours but acdu is 1.5, so the two values are not interchangeable in
    // expectations.
    activity("SO1", 2, 10, t10, t12, 1.5);
    insertAssignmentLine(s, "SO1", 1, 1, "E001", t8, t10);
    insertAssignmentLine(s, "SO1", 2, 2, "E001", t10, t12);
    Row oe(table::orderEngineers());
    oe.set("orno", "SO1").set("line", 1).set("emno", "E001").set("acln", 0);
    s.insert(oe);
    // The free order has an empty engineer and 0 for both planned times.
    order("SO2", 5, "", 0, 0);
    activity("SO2", 1, 5, 0, 0, 9.0);
    order("SO3", 15, "E002", t8, t10);

    Row plan(table::plannedActivities());
    plan.set("ccfg", "CFG1").set("crac", "PM1").set("aseq", 1).set("dsca", "Yearly check").set("cwoc", "AMS");
    plan.set("crob", "OBJ1").set("oseq", 1).set("psct", t8).set("pfct", t10).set("adur", 2.0).set("trtm", 0.5);
    plan.set("stat", 5);
    s.insert(plan);

    // One line per day, Monday to Friday, each starting and ending on the same date; the planned
    // work on the 8th falls on the second.
    for (int day = 7; day <= 11; ++day) {
        Row c(table::calendarLines());
        const QString date = QDate(2030, 1, day).toString(Qt::ISODate);
        c.set("ccal", "CAL1")
            .set("ract", "WORK")
            .set("stdt", date)
            .set("sttm", 800)
            .set("endt", date)
            .set("entm", 1600);
        s.insert(c);
    }
}

// A token is stored only when a delimiter follows it, so text after the last one is dropped. For
// example, f("a, b",2) gives f, then a, b as one token, then 2.
QStringList returnTokens(const QString &text)
{
    QStringList tokens;
    QString token;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote must be tested before the closing one: "a""b" gives a"b, and
            // skipping the second quote keeps it from ending the text.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                token += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                token += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'(' || c == u')' || c == u',') {
            // Empty tokens are kept so that positions hold: f(1,,2) gives four tokens, and f()
            // gives f and one empty token.
            tokens << token;
            token.clear();
        } else if (!c.isSpace()) {
            token += c;
        }
    }
    return tokens;
}

QStringList recordFields(const QString &record, bool onlyRecordSeparator)
{
    QString text = record;
    if (!onlyRecordSeparator)
        text.replace(QChar(2), QChar(1));
    // Skipping empty parts shifts later fields forward, so an index counts filled fields only.
    // With onlyRecordSeparator set, character 2 stays inside the fields.
    return text.split(QChar(1), Qt::SkipEmptyParts);
}

erp::SessionOutcome TestSessions::open(const erp::SessionRequest &request)
{
    // Recorded first, so requests that time out are listed too.
    opened.push_back(request);
    erp::SessionOutcome outcome;
    if (delayMs > 0) {
        QThread::msleep(delayMs);
        // The full delay is slept even past the timeout: a delay of 50 with a timeout of 20 blocks
        // for 50 ms and then reports timedOut. Equal values do not time out, nor does a timeout of
        // 0.
        outcome.timedOut = request.timeoutMs > 0 && delayMs > request.timeoutMs;
    }
    // The prepared change stays set, so each later editable request that does not time out gets it
    // again.
    if (request.editable && change && !outcome.timedOut)
        outcome.changed = change;
    return outcome;
}

} // namespace erptest
