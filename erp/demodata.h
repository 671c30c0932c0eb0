#pragma once

#include "erp/row.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace erp {

class Store;

// How much demo data to make. forOrders derives the other sizes from the number of
// service orders so that any size from a handful to tens of thousands looks plausible.
struct DemoSizes
{
    int serviceCenters = 1;
    int engineers = 3;
    int configurations = 3;
    int orders = 5;
    int calendarDays = 70; // calendar lines from two weeks before today on

    static DemoSizes forOrders(int orders);
};

// The demo company and its service parameters.
inline constexpr int kDemoCompany = 500;

// Makes the demo data of one seed: the same seed, sizes and day give the same rows in the
// same order. Rows are handed out table by table, reference data first, each order
// followed by its activities, assignment lines and engineers.
class DemoGenerator
{
public:
    using Sink = std::function<void(const Row &)>;

    DemoGenerator(std::uint64_t seed, DemoSizes sizes, QDate today);
    void generate(const Sink &sink);

private:
    class Random
    {
    public:
        explicit Random(std::uint64_t seed) : m_state(seed) { }
        std::uint64_t next();
        int between(int low, int high); // both included
        bool chance(int percent) { return between(1, 100) <= percent; }
        template<typename List>
        const auto &pick(const List &list)
        {
            return list[between(0, int(std::size(list)) - 1)];
        }

    private:
        std::uint64_t m_state;
    };

    void referenceData(const Sink &sink);
    void calendars(const Sink &sink);
    void engineers(const Sink &sink);
    void configurations(const Sink &sink);
    void orders(const Sink &sink);
    void plannedActivities(const Sink &sink);
    QString address(const Sink &sink, const QString &name);
    // The moment of a minute of a local day (days start at local midnight, read once per day).
    qint64 at(const QDate &day, int minuteOfDay);
    QDate workingDay(int fromOffset, int toOffset);

    struct Engineer;
    // A start on a local day, in minutes from its midnight.
    struct Slot
    {
        QDate day;
        int minute;
    };
    // One job of an order: its length, and the engineer's time it keeps (the job, what it may
    // run late, the way to the next).
    struct Job
    {
        int minutes, reserved;
    };
    // Where the jobs of an order go for the engineer: one after another from `from` on, on his
    // working days and in his working hours, with nothing else booked among them; an order that
    // fits in a working day is not split over two.
    std::vector<Slot> placeOrder(const Engineer &engineer, Slot from, const std::vector<Job> &jobs) const;
    // The same ignoring what is booked.
    std::vector<Slot> layOut(const Engineer &engineer, Slot from, const std::vector<Job> &jobs) const;
    // Books the engineer from the first slot to `lastMinutes` after the last one (an order's
    // jobs and whatever lies between them).
    void book(const Engineer &engineer, Slot first, Slot last, int lastMinutes);

    Random m_random;
    DemoSizes m_sizes;
    QDate m_today;
    int m_addressCount = 0;
    std::unordered_map<qint64, qint64> m_dayStarts; // by Julian day

    struct Centre
    {
        QString code, city, calendar;
        QStringList areas;
    };
    struct Engineer
    {
        QString code, centre, area;
        QStringList skills;
        // The working hours of his calendar (minutes of the day) and his week of holiday.
        int workStart = 0, workEnd = 0;
        QDate holidayFirst, holidayEnd; // holidayEnd not included
        bool worksOn(const QDate &day) const
        {
            return day.dayOfWeek() <= 5 && !(day >= holidayFirst && day < holidayEnd);
        }
    };
    struct Object
    {
        QString crob;
        int oseq;
        QString skill;
    };
    struct Configuration
    {
        QString code, centre, area, address;
        std::vector<Object> objects;
    };
    // The engineers of each service centre, in the order made.
    std::map<QString, std::vector<const Engineer *>> engineersByCentre() const;

    std::vector<Centre> m_centres;
    std::vector<Engineer> m_engineers;
    std::vector<Configuration> m_configurations;
    // Each engineer's booked time: start to end in minutes since the Julian day 0, by the
    // engineer's place in m_engineers.
    std::vector<std::map<qint64, qint64>> m_booked;
};

// Loads the demo data of a seed into a store (one transaction, prepared inserts) and
// writes the service parameters of the demo company. Returns the number of rows written.
qint64 loadDemoData(Store &store, std::uint64_t seed, const DemoSizes &sizes, QDate today);

} // namespace erp
