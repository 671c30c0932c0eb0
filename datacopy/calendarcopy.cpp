/*
 * Copies calendar lines from the ERP's calendar manager into the local table tcccp030. The
 * functions at the end each make a CalendarCopy, which copies every calendar used in tsmdm140 and
 * tsmdm100, only the changed ones among them, or a single one. FetchLines() gets the lines batch
 * by batch and hands each to a handler, and ValuesOf() turns a line into column values. The full
 * copy replaces lines by key in transactions, while the others delete a calendar and insert its
 * lines anew. Failures go to RaiseCopyError() with the name of the step.
 */
#include "datacopy/calendarcopy.h"

#include "datacopy/columnfit.h"
#include "datacopy/copyarguments.h"
#include "datacopy/tablefamily.h"

#include <QDir>

namespace datacopy {

namespace {

const QString kTable = QStringLiteral("tcccp030");
// The columns a line is written to; the first kKeyColumns of them are its key.
const QStringList kColumns{QStringLiteral("ccal"), QStringLiteral("ract"), QStringLiteral("stdt"),
                           QStringLiteral("sttm"), QStringLiteral("endt"), QStringLiteral("entm"),
                           QStringLiteral("cutm"), QStringLiteral("ccap"), QStringLiteral("ustm"),
                           QStringLiteral("uftm"), QStringLiteral("ahrs")};
// KeyOf() must return exactly this many values in the order of kColumns: ccal, ract, stdt, sttm.
constexpr int kKeyColumns = 4;

// The window of lines asked for: from the horizon before today to the same day in 2038.
struct CalendarWindow
{
    // With a horizon of 10 days and 2025-06-20 as today, the window runs from 2025-06-10 to
    // 2038-06-20. Today is read once, so both ends rest on the same day.
    CalendarWindow()
    {
        const QDate today = ClockReading().local().date();
        from = today.addDays(-ReadCalendarHorizon(QDir::currentPath())).toString(QStringLiteral("yyyy-MM-dd"));
        to = QStringLiteral("2038-") + today.toString(QStringLiteral("MM-dd"));
    }
    QString from;
    QString to;
};

// A null value that still carries the date type, unlike a plain empty QVariant.
QVariant NoDate()
{
    return QVariant(QMetaType::fromType<core::OleDateTime>());
}

// The day of a "yyyy-MM-dd" text (anything after it ignored), or no date.
QVariant Day(const QVariant &text)
{
    const QString value = text.toString();
    // "2024-03-15T08:00" gives 15 March 2024. A text under ten characters, such as "2024-3-5", or
    // a day that does not exist, such as "2024-02-30", gives no date.
    const QDate day = value.size() >= 10 ? QDate::fromString(QStringView(value).left(10), Qt::ISODate) : QDate();
    return day.isValid() ? QVariant::fromValue(core::OleDateTime::fromParts(day.year(), day.month(), day.day()))
                         : NoDate();
}

// A date that converts to null becomes the typed null of NoDate(), so a missing date looks the
// same here as from Day().
QVariant Moment(const QVariant &value)
{
    const core::OleDateTime date = ErpDateToOleDate(value.value<erp::ErpDate>());
    return date.isNull() ? NoDate() : QVariant::fromValue(date);
}

class CalendarCopy
{
public:
    explicit CalendarCopy(CopyContext &context) : m_ctx(context) { }

    void Full();
    void Changed();
    void One(const QString &code);
    void OfEmployee(const QString &engineer);

private:
    using LineHandler = std::function<void(const erp::ErpObject &)>;
    // The batch loop for one calendar; false when the first call gave no answer.
    bool FetchLines(erp::CalendarManager &manager, const QString &code, const LineHandler &handle,
                    std::unique_ptr<erp::CalendarBatch> first = nullptr);
    std::unique_ptr<erp::CalendarBatch> FirstBatch(erp::CalendarManager &manager, const QString &code);
    std::unique_ptr<erp::CalendarBatch> Batch(erp::CalendarManager &manager, const QString &code, qint32 callId,
                                              const QString &setComplete);
    QVariantList KeyOf(const erp::ErpObject &line) const;
    // The line's values in the order of kColumns, checked against the columns.
    QVariantList ValuesOf(const erp::ErpObject &line) const;
    void InsertLine(const erp::ErpObject &line);
    void DeleteCalendar(const QString &code);
    std::unique_ptr<erp::CalendarManager> Open();

    CopyContext &m_ctx;
    // Set when the copy object is made, so all batches of one copy ask for the same window even if
    // it runs past midnight.
    CalendarWindow m_window;
};

std::unique_ptr<erp::CalendarManager> CalendarCopy::Open()
{
    auto manager = m_ctx.erp().createCalendarManager(erp::progid::kCalendarManager);
    manager->Initialize(m_ctx.busComponent());
    return manager;
}

// The code is passed twice, so that the request covers this one calendar. Within one fetch only
// callId and setComplete change between calls, and they alone tell the ERP which batch comes next.
std::unique_ptr<erp::CalendarBatch> CalendarCopy::Batch(erp::CalendarManager &manager, const QString &code,
                                                        qint32 callId, const QString &setComplete)
{
    return manager.ListUTCActualCalendarForVTX(code, code, QString(), QStringLiteral("ZZZZZZ"), m_window.from,
                                               m_window.to, 0, 2400, kCalendarBatchSize, callId, setComplete);
}

std::unique_ptr<erp::CalendarBatch> CalendarCopy::FirstBatch(erp::CalendarManager &manager, const QString &code)
{
    // A fetch starts with call id 0 and "N"; later calls pass back what the batch before them
    // returned.
    return Batch(manager, code, 0, QStringLiteral("N"));
}

// Handles the lines of a batch, stops when it is marked "Y" and otherwise asks for the next. If
// 250 lines came as 100, 100 and 50, with the third batch marked "Y", three calls would be made. A
// caller that already holds the first batch passes it in, so it is not requested twice.
bool CalendarCopy::FetchLines(erp::CalendarManager &manager, const QString &code, const LineHandler &handle,
                              std::unique_ptr<erp::CalendarBatch> batch)
{
    if (!batch)
        batch = FirstBatch(manager, code);
    if (!batch)
        return false;
    for (;;) {
        // Taken anew in each round, because assigning the next batch destroys the object this
        // reference came from.
        const erp::CalendarLines &lines = batch->getUTCActualCalendarForVTXWrapper();
        for (qint16 i = 0; i < lines.sizeActualCalendar(); ++i)
            handle(*lines.getActualCalendarAt(i));
        if (batch->getSetComplete() == QLatin1String("Y"))
            return true;
        batch = Batch(manager, code, batch->getCallId(), batch->getSetComplete());
        if (!batch)
            return true;
    }
}

QVariantList CalendarCopy::KeyOf(const erp::ErpObject &line) const
{
    QString type = line.get(QStringLiteral("getavailabilityType")).toString();
    // Oracle treats an empty string as NULL, and NULL never matches in an "=" comparison of keys.
    // A blank takes its place.
    if (m_ctx.oracle() && type.isEmpty())
        type = QStringLiteral(" ");
    return {line.get(QStringLiteral("getCalendar")), type, Day(line.get(QStringLiteral("getStartDate"))),
            line.get(QStringLiteral("getStartTime")).toInt()};
}

QVariantList CalendarCopy::ValuesOf(const erp::ErpObject &line) const
{
    static const RowFit kFit(kTable, kColumns);
    const int start = line.get(QStringLiteral("getStartTime")).toInt();
    const int end = line.get(QStringLiteral("getEndTime")).toInt();
    // The order must follow kColumns: the four key values, then endt, entm, cutm, ccap, ustm, uftm
    // and ahrs, eleven in all. A column added there needs its value at the same position here.
    const QVariantList values = KeyOf(line)
                                + QVariantList{Day(line.get(QStringLiteral("getEndDate"))),
                                               end,
                                               line.get(QStringLiteral("getCumulativeTime")),
                                               line.get(QStringLiteral("getCumulativeCapacity")),
                                               Moment(line.get(QStringLiteral("getStartutcdate"))),
                                               Moment(line.get(QStringLiteral("getEndutcdate"))),
                                               CalendarHoursText(start, end)};
    // Both InsertLine() and the batches of Full() get their values from here, so each line is
    // checked before it is written.
    kFit.check(values, kKeyColumns);
    return values;
}

void CalendarCopy::InsertLine(const erp::ErpObject &line)
{
    // Names and question marks both come from kColumns, eleven of each, so the statement keeps in
    // step with the list.
    static const QString kInsert =
        QStringLiteral("INSERT INTO tcccp030 (%1) VALUES (%2)")
            .arg(kColumns.join(QStringLiteral(", ")),
                 QStringList(kColumns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    m_ctx.db().execute(kInsert, ValuesOf(line));
    ++m_ctx.inserted;
}

// Deletes the calendar's lines whatever their date, not just those in the window. The inserts that
// follow then meet no stored line of this code, and the calendar ends up with the lines just
// fetched.
void CalendarCopy::DeleteCalendar(const QString &code)
{
    try {
        m_ctx.db().execute(QStringLiteral("DELETE FROM tcccp030 WHERE ccal = ?"), {code});
    } catch (const std::exception &error) {
        RaiseCopyError(m_ctx, error, QStringLiteral("Delete Calendar"),
                       QStringLiteral("Deleting records from Calendar failed"));
    }
}

// Unlike Changed() and One(), this does not delete a calendar first but relies on replacing lines
// by their key.
void CalendarCopy::Full()
{
    std::unique_ptr<erp::CalendarManager> manager;
    try {
        m_ctx.inserted = 0;
        manager = Open();
        const QStringList calendars = EmployeeCalendarList(m_ctx.db(), m_ctx.platform());
        // With no calendar in use the copy ends here, and neither the copy time nor the counts are
        // written.
        if (calendars.isEmpty()) {
            manager.reset();
            return;
        }
        // Read before the first fetch, so a change made in the ERP while the copy runs is later
        // than the recorded time and falls into the range of the next Changed().
        const ClockReading stamp;
        // Each line replaces the stored line of its key. The lines are written a batch at a time, each
        // batch one transaction: a failure keeps the batches before it, and the next full copy
        // replaces the same lines again.
        static const ReplaceStatements kReplace(kTable, kColumns, kKeyColumns, ReplaceStatements::Mark::None);
        ReplacingWriter writer(m_ctx.db(), kReplace);
        std::vector<QVariantList> batch;
        // The count grows only after Write() has returned, so a batch that failed is not counted.
        const auto write = [&] {
            writer.Write(batch);
            m_ctx.inserted += qint32(batch.size());
            batch.clear();
        };
        // The batch is not emptied between calendars, so one transaction may hold lines of
        // several. If the limit were 1000, 2500 lines would give two writes in the loop and the
        // last 500 in the write after it.
        for (const QString &code : calendars)
            FetchLines(*manager, code, [&](const erp::ErpObject &line) {
                batch.push_back(ValuesOf(line));
                if (batch.size() == std::size_t(kRowsPerTransaction))
                    write();
            });
        write();
        // Reached only when all lines are written. After a failure the earlier copy time stays,
        // and Changed() still starts from there.
        m_ctx.UpdateLastCopyTime(kTable, stamp.local());
        m_ctx.LogCopyCounts(kTable);
        manager->Close();
    } catch (const std::exception &error) {
        if (manager)
            manager->Close();
        RaiseCopyError(m_ctx, error, QStringLiteral("Copy Calenders"),
                       QStringLiteral(" Copy of Calenders from Velm to Local DB failed"));
    }
}

void CalendarCopy::Changed()
{
    std::unique_ptr<erp::CalendarManager> manager;
    try {
        manager = Open();
        // Read once: it closes the range asked for and, through `to`, becomes the recorded copy
        // time, so the next run starts where this one ended.
        const ClockReading now;
        const erp::ErpDate from = LastCopyTimeAsErpDate(m_ctx.LastCopyTime(kTable), now);
        const erp::ErpDate to = now.asErpDate();
        m_ctx.inserted = 0;
        const QStringList calendars = EmployeeCalendarList(m_ctx.db(), m_ctx.platform());
        if (!calendars.isEmpty()) {
            // The list is sorted, so its first and last codes span all calendars in use. The ERP
            // may also report codes in between that are not in the list: with A01 and C05 in use,
            // a changed B02 is skipped below.
            std::unique_ptr<erp::Enumeration> changed =
                manager->ListChangedCalendarCodes(calendars.front(), calendars.back(), from, to);
            while (changed && changed->hasMoreElements()) {
                const QString code = changed->nextElement()->get(QStringLiteral("getCalendarCode")).toString();
                // Padding and case are ignored, so "CAL1 " in the planning tables matches "cal1"
                // from the ERP.
                const bool used = std::any_of(calendars.begin(), calendars.end(), [&](const QString &listed) {
                    return listed.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0;
                });
                if (!used)
                    continue;
                DeleteCalendar(code);
                FetchLines(*manager, code, [this](const erp::ErpObject &line) { InsertLine(line); });
            }
        }
        manager->Close();
        // Taken from `to` rather than the clock reading itself, so the recorded time is the end of
        // the range that was asked for. If it does not convert, the earlier copy time stays.
        if (const std::optional<QDateTime> stamp = ErpDateToDate(to))
            m_ctx.UpdateLastCopyTime(kTable, *stamp);
        m_ctx.LogCopyCounts(kTable);
    } catch (const std::exception &error) {
        if (manager)
            manager->Close();
        RaiseCopyError(m_ctx, error, QStringLiteral("Copy Calenders - Only Changed"),
                       QStringLiteral(" Copy of Calenders from Velm to Local DB failed"));
    }
}

void CalendarCopy::One(const QString &code)
{
    std::unique_ptr<erp::CalendarManager> manager;
    try {
        m_ctx.inserted = 0;
        manager = Open();
        // The stored lines are deleted only once the first batch has arrived. When the ERP gives
        // no answer, the calendar keeps the lines it had.
        if (std::unique_ptr<erp::CalendarBatch> first = FirstBatch(*manager, code)) {
            DeleteCalendar(code);
            FetchLines(
                *manager, code, [this](const erp::ErpObject &line) { InsertLine(line); },
                std::move(first));
        }
        m_ctx.LogCopyCounts(kTable);
        manager->Close();
    } catch (const std::exception &error) {
        // The pointer is null when Open() itself threw, as nothing was assigned then. Otherwise
        // the manager is closed before the error is passed on.
        if (manager)
            manager->Close();
        RaiseCopyError(m_ctx, error, QStringLiteral("Copy Calender Of Employee"),
                       QStringLiteral(" Copy of Calender Of Employee from Velm to Local DB failed"));
    }
}

void CalendarCopy::OfEmployee(const QString &engineer)
{
    try {
        QString calendar;
        {
            // The inner block ends the recordset before One() runs its own statements on the same
            // database.
            odbc::Recordset rows =
                m_ctx.db().query(QStringLiteral("SELECT ccal FROM tsmdm140 WHERE emno = ?"), {engineer.trimmed()});
            // A request for an engineer the planning database does not know copies nothing: it
            // fails, so that whoever asked learns that no calendar came.
            if (!rows.next())
                throw RunError(1, QStringLiteral("Copy Calendar of Employee"),
                               QStringLiteral("The engineer '%1' is not in tsmdm140").arg(engineer.trimmed()));
            calendar = rows.text(1).value;
        }
        // An engineer who is known but has no calendar is no error: nothing is copied.
        if (!calendar.trimmed().isEmpty())
            One(calendar);
    } catch (const std::exception &error) {
        RaiseCopyError(m_ctx, error, QStringLiteral("Copy Calendar of Employee"),
                       QStringLiteral(" Copy of Calendar of Employee from Ostrel ERP to Local DB failed"));
    }
}

} // namespace

// UNION drops codes that occur in both tables, and the sorting is required by Changed(), which
// takes the first and last code as the ends of its range.
QStringList EmployeeCalendarList(CopyDatabase &db, int platform)
{
    // On Oracle a comparison with an empty string is a comparison with NULL and never true, so the
    // query would return no rows. The blank matches what is stored there for an empty code.
    const QString empty = platform == kPlatformOracle ? QStringLiteral(" ") : QString();
    odbc::Recordset rows = db.query(QStringLiteral("SELECT DISTINCT ccal FROM tsmdm140 WHERE ccal <> ? UNION "
                                                   "SELECT DISTINCT ccal FROM tsmdm100 WHERE ccal <> ? ORDER BY 1"),
                                    {empty, empty});
    QStringList codes;
    while (rows.next())
        codes << rows.text(1).value;
    return codes;
}

// Method 1 copies everything and method 2 only what changed; any other value copies nothing and
// raises no error.
void CopyCalendars(CopyContext &context, int method)
{
    CalendarCopy copy(context);
    if (method == 1)
        copy.Full();
    else if (method == 2)
        copy.Changed();
}

void CopyOneCalendar(CopyContext &context, const QString &code)
{
    CalendarCopy(context).One(code);
}

void CopyEmployeeCalendar(CopyContext &context, const QString &engineer)
{
    CalendarCopy(context).OfEmployee(engineer);
}

} // namespace datacopy
