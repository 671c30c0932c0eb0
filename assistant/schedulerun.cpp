/*
 * Carries out one planning request from the database to the ERP. Building a Run opens the planning
 * database and reads the engineers; calling it takes one of three paths by schedule type, each of
 * which gives the current bookings to a new Scheduler and returns outcomes. The placements are
 * written to the ERP only after all outcomes are chosen, and a refusal there turns a placed
 * outcome into an unplaced one. Missing or unknown input and planning database errors leave as
 * RunError, whereas work that finds no place is an ordinary outcome with a reason.
 */
#include "assistant/schedulerun.h"

#include "assistant/erpplanner.h"
#include "assistant/planningreader.h"

#include "erp/store.h"
#include "platform/odbc/dberror.h"

#include <QDateTime>

#include <algorithm>

namespace assistant {
namespace {

QString resultLine(const Outcome &outcome)
{
    const Placement &p = *outcome.placement;
    return QStringLiteral("%1;%2;%3;%4;%5;")
        .arg(outcome.item.order)
        .arg(outcome.item.line)
        .arg(formatMoment(p.time.start), formatMoment(p.time.finish), p.engineer);
}

odbc::Connection openPlanningDatabase(const EngineParameters &parameters, const EngineSettings &settings)
{
    if (parameters.platform.trimmed().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0)
        throw RunError(QStringLiteral("The planning database is an Oracle database, which this engine cannot reach"));
    if (parameters.dataSource.trimmed().isEmpty())
        throw RunError(QStringLiteral("No planning database was given"));
    // A password sent with the request wins; the stored one is looked up, by the trimmed data
    // source name, only when that is empty and a lookup function was set.
    QString password = parameters.password;
    if (password.isEmpty() && settings.storedPassword)
        password = settings.storedPassword(parameters.dataSource.trimmed());
    try {
        return odbc::Connection::openDataSource(parameters.dataSource, parameters.login, password);
    } catch (const odbc::DbError &error) {
        throw RunError(QStringLiteral("Cannot open the planning database %1: %2")
                           .arg(parameters.dataSource.trimmed(), error.text()));
    }
}

// Holds the parameters and settings by reference, so both must outlive it. Members are initialised
// in the order of their declaration, and that order matters: fromTime needs m_parameters, the
// reader needs the open connection, and the engineers come from the reader.
class Run
{
public:
    Run(ScheduleType type, const EngineParameters &parameters, const EngineSettings &settings)
        : m_type(type)
        , m_parameters(parameters)
        , m_settings(settings)
        , m_connection(openPlanningDatabase(parameters, settings))
        , m_reader(m_connection,
                   {splitSelectionList(parameters.serviceCenters), splitSelectionList(parameters.serviceAreas)},
                   fromTime())
        , m_engineers(m_reader.engineers())
    {
    }

    RunReport operator()()
    {
        RunReport report{m_type, {}};
        switch (m_type) {
        case ScheduleType::BestEngineerForActivity:
        case ScheduleType::BestEngineerForOrder: report.outcomes.push_back(bestEngineer()); break;
        case ScheduleType::BestActivityForEngineer:
        case ScheduleType::BestOrderForEngineer: report.outcomes.push_back(bestWork()); break;
        case ScheduleType::GlobalOrders:
        case ScheduleType::GlobalActivities: report.outcomes = global(); break;
        }
        for (Outcome &outcome : report.outcomes)
            write(outcome);
        return report;
    }

private:
    // The time asked for, never the past: nobody can be sent to work that is over.
    qint64 fromTime() const
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const auto from = parseMoment(m_parameters.scheduleFrom);
        // When parseMoment yields nothing the run starts from now. With now at 1000, a request for
        // 900 gives 1000 and one for 1500 gives 1500.
        return from ? std::max(*from, now) : now;
    }

    Outcome bestEngineer()
    {
        const QStringList keys = splitList(m_parameters.orders);
        if (keys.isEmpty())
            throw RunError(QStringLiteral("No order was given"));
        const bool activity = m_type == ScheduleType::BestEngineerForActivity;
        const OrderKey key = parseOrderKey(keys.front(), activity);
        const auto item = activity ? m_reader.activity(key.order, key.line) : m_reader.order(key.order);
        if (!item)
            throw RunError(activity ? QStringLiteral("Activity %1 line %2 not found").arg(key.order).arg(key.line)
                                    : QStringLiteral("Service order %1 not found").arg(key.order));
        // The item's own plan makes way: it is the one being moved.
        std::vector<Booking> bookings = m_reader.bookings(m_engineers);
        std::erase_if(bookings, [&](const Booking &b) {
            return b.order == item->order && (item->isOrder() || b.line == item->line);
        });
        const Scheduler scheduler({m_engineers, std::move(bookings), {}});
        Outcome outcome{*item, scheduler.bestEngineer(*item, fromTime()), {}};
        if (!outcome.placement)
            outcome.reason = scheduler.whyNotPlaced(*item);
        return outcome;
    }

    Outcome bestWork()
    {
        const QStringList engineers = splitList(m_parameters.engineers);
        if (engineers.isEmpty())
            throw RunError(QStringLiteral("No engineer was given"));
        const QString engineer = engineers.front();
        // bestItemFor returns nothing both for an unknown engineer and for one whom no item fits,
        // so the unknown one is told apart first.
        const bool known = std::any_of(m_engineers.cbegin(), m_engineers.cend(),
                                       [&](const Engineer &e) { return e.code == engineer; });
        if (!known)
            throw RunError(
                QStringLiteral("Engineer %1 is not in the selected service centres and areas").arg(engineer));
        const std::vector<WorkItem> queue =
            m_type == ScheduleType::BestActivityForEngineer ? m_reader.queuedActivities() : m_reader.queuedOrders();
        const Scheduler scheduler({m_engineers, m_reader.bookings(m_engineers), {}});
        if (auto outcome = scheduler.bestItemFor(engineer, queue, fromTime()))
            return *outcome;
        // No item was chosen, so a blank one carries the engineer's code, and the reason tells an
        // empty queue from one in which nothing fits.
        WorkItem nothing;
        nothing.engineer = engineer;
        return Outcome{nothing, std::nullopt,
                       queue.empty() ? QStringLiteral("The queue holds no work for the selection")
                                     : QStringLiteral("Engineer %1 has the skills or the free time for none of "
                                                      "the %2 queued items")
                                           .arg(engineer)
                                           .arg(queue.size())};
    }

    std::vector<Outcome> global()
    {
        std::vector<WorkItem> queue =
            m_type == ScheduleType::GlobalActivities ? m_reader.queuedActivities() : m_reader.queuedOrders();
        // Not const, unlike in the single-item paths, because placeAll books into the scheduler's
        // timelines.
        Scheduler scheduler({m_engineers, m_reader.bookings(m_engineers), {}});
        return scheduler.placeAll(std::move(queue), fromTime());
    }

    void write(Outcome &outcome)
    {
        if (!outcome.placement)
            return;
        // The store is opened at the first placement and kept for the later ones, so a run that
        // places nothing never needs it.
        if (!m_erp) {
            try {
                m_erp.emplace(m_settings.erpStore);
            } catch (const erp::StoreError &error) {
                throw RunError(QStringLiteral("Cannot open the ERP store: %1").arg(QString::fromUtf8(error.what())));
            }
        }
        // An empty text means the ERP took the plan. On a refusal the placement is cleared, so
        // placed and resultText leave the item out.
        const QString refused = m_erp->plan(outcome.item, *outcome.placement);
        if (!refused.isEmpty()) {
            outcome.placement.reset();
            outcome.reason = refused;
        }
    }

    ScheduleType m_type;
    const EngineParameters &m_parameters;
    const EngineSettings &m_settings;
    odbc::Connection m_connection;
    PlanningReader m_reader;
    std::vector<Engineer> m_engineers;
    std::optional<ErpPlanner> m_erp;
};

} // namespace

int RunReport::placed() const
{
    return int(std::count_if(outcomes.cbegin(), outcomes.cend(), [](const Outcome &o) { return o.placement; }));
}

QString RunReport::resultText() const
{
    QStringList lines;
    for (const Outcome &outcome : outcomes) {
        if (outcome.placement)
            lines << resultLine(outcome);
    }
    // No newline follows the last line, and a run without placements gives an empty text.
    return lines.join(QLatin1Char('\n'));
}

RunReport runSchedule(ScheduleType type, const EngineParameters &parameters, const EngineSettings &settings)
{
    try {
        // Both building the Run and calling it read the database, so both stand inside the try. A
        // failed opening already arrives as RunError and passes through with its own text.
        return Run(type, parameters, settings)();
    } catch (const odbc::DbError &error) {
        throw RunError(QStringLiteral("The planning database failed: %1").arg(error.text()));
    }
}

} // namespace assistant
