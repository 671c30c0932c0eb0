// The planning assistant's global schedule: 5 000 queued orders over 500 engineers with skills,
// working days and an existing plan, placed by urgency at each order's best engineer (earliest
// slot, least planned work), against a floor in the same run: booking the schedule it chose
// again, without searching. Medians of five rounds.

#include "bench/benchsupport.h"

#include "assistant/scheduler.h"

#include <QDateTime>

#include <cstdio>
#include <optional>
#include <random>

namespace {

constexpr int kEngineers = 500;
constexpr int kOrders = 5000;
constexpr int kWorkingDays = 5; // about the work of the queue: not all of it fits
const char *const kSkills[] = {"ELEC", "MECH", "HYDR", "PNEU", "HVAC", "PLC", "COOL", "WELD"};

qint64 at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 1, 7).addDays(day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}

const assistant::PlanningData &data()
{
    static const assistant::PlanningData made = [] {
        std::mt19937 random(26);
        auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        assistant::PlanningData d;
        std::vector<assistant::Interval> days;
        for (int day = 0, worked = 0; worked < kWorkingDays; ++day) {
            if (QDate(2030, 1, 7).addDays(day).dayOfWeek() > 5)
                continue;
            days.push_back({at(day, 8), at(day, 16, 30)});
            ++worked;
        }
        for (int e = 0; e < kEngineers; ++e) {
            assistant::Engineer engineer;
            engineer.code = QStringLiteral("E%1").arg(e + 1, 5, 10, QLatin1Char('0'));
            while (engineer.skills.size() < between(1, 3))
                engineer.skills.insert(QLatin1String(kSkills[between(0, 7)]));
            engineer.workingTime = days;
            // A week of holiday for some.
            if (between(1, 10) == 1) {
                const int first = between(0, kWorkingDays - 5);
                engineer.workingTime.erase(engineer.workingTime.begin() + first,
                                           engineer.workingTime.begin() + first + 5);
            }
            // The existing plan: a few jobs in the first two weeks.
            for (int j = between(0, 6); j > 0; --j) {
                const auto &day = days[size_t(between(0, 9))];
                const qint64 start = day.start + 1800 * between(0, 12);
                d.bookings.push_back({engineer.code, QStringLiteral("OLD"), 0, {start, start + 1800 * between(2, 8)}});
            }
            d.engineers.push_back(std::move(engineer));
        }
        for (int o = 0; o < kOrders; ++o) {
            assistant::WorkItem item;
            item.order = QStringLiteral("SO%1").arg(o + 1, 7, 10, QLatin1Char('0'));
            item.seconds = 1800 * between(1, 16);
            item.skills << QLatin1String(kSkills[between(0, 7)]);
            if (between(1, 4) == 1 && !item.skills.contains(QLatin1String(kSkills[0])))
                item.skills << QLatin1String(kSkills[0]);
            item.priority = between(1, 5);
            item.responseDeadline = at(0, 8) + 3600 * between(4, 120);
            d.items.push_back(std::move(item));
        }
        return d;
    }();
    return made;
}

// What a placement run achieved: the share of the orders placed and the mean wait from the
// schedule's start to the start of the placed work, in hours.
struct Quality
{
    double placed = 0;
    double meanWaitHours = 0;
};

class QualityCount
{
public:
    void add(std::optional<assistant::Interval> slot)
    {
        ++m_orders;
        if (!slot)
            return;
        ++m_placed;
        m_wait += double(slot->start - at(0, 8)) / 3600.0;
    }
    Quality result() const { return {double(m_placed) / double(m_orders), m_placed ? m_wait / m_placed : 0.0}; }

private:
    int m_orders = 0, m_placed = 0;
    double m_wait = 0;
};

Quality lastSchedule, lastBooking;

void BM_GlobalSchedule(benchmark::State &state)
{
    const assistant::PlanningData &d = data();
    for (auto _ : state) {
        assistant::Scheduler scheduler(d);
        const auto outcomes = scheduler.placeAll(d.items, at(0, 8));
        QualityCount count;
        for (const auto &o : outcomes)
            count.add(o.placement ? std::optional(o.placement->time) : std::nullopt);
        lastSchedule = count.result();
    }
    state.counters["placed"] = lastSchedule.placed;
    state.counters["wait_h"] = lastSchedule.meanWaitHours;
}

// The floor: the schedule the scheduler chose, booked again without any search: the engineers'
// timelines built, the orders sorted by urgency and each placed order booked where the schedule put
// it. What is left of BM_GlobalSchedule above this is the time it takes to choose.
void BM_BookingTheChosenSchedule(benchmark::State &state)
{
    const assistant::PlanningData &d = data();
    static const std::vector<assistant::Outcome> chosen = assistant::Scheduler(d).placeAll(d.items, at(0, 8));
    for (auto _ : state) {
        std::vector<assistant::EngineerTimeline> timelines;
        timelines.reserve(d.engineers.size());
        QHash<QString, int> index;
        for (int i = 0; i < int(d.engineers.size()); ++i) {
            timelines.emplace_back(d.engineers[size_t(i)].workingTime, d.engineers[size_t(i)].absences);
            index.insert(d.engineers[size_t(i)].code, i);
        }
        for (const auto &b : d.bookings)
            timelines[size_t(index.value(b.engineer))].book(b.time);
        std::vector<assistant::WorkItem> items = d.items;
        assistant::Scheduler::sortByUrgency(items);
        QualityCount count;
        for (const auto &outcome : chosen) {
            if (outcome.placement)
                timelines[size_t(index.value(outcome.placement->engineer))].book(outcome.placement->time);
            count.add(outcome.placement ? std::optional(outcome.placement->time) : std::nullopt);
        }
        benchmark::DoNotOptimize(items.data());
        lastBooking = count.result();
    }
    state.counters["placed"] = lastBooking.placed;
    state.counters["wait_h"] = lastBooking.meanWaitHours;
}

} // namespace

BENCHMARK(BM_BookingTheChosenSchedule)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GlobalSchedule)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RunTimes &times) {
        if (const auto ratio = times.ratio("BM_GlobalSchedule", "BM_BookingTheChosenSchedule"))
            std::printf("BM_GlobalSchedule: %.2f ms, %.1f%% placed, mean wait %.1f h, against BM_BookingTheChosenSchedule: %.2f ms, "
                        "%.1f%% placed, mean wait %.1f h (time ratio %.2f)\n",
                        *times.of("BM_GlobalSchedule"), lastSchedule.placed * 100.0, lastSchedule.meanWaitHours,
                        *times.of("BM_BookingTheChosenSchedule"), lastBooking.placed * 100.0, lastBooking.meanWaitHours, *ratio);
    });
}
