// The scheduler on data made in the test: free slots over working time and bookings, and the
// choice between engineers.

#include "assistant/scheduler.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace assistant;

namespace {

// Monday 7 January 2030 is day 0.
qint64 at(int day, int hour, int minute = 0)
{
    // The hour has to lie between 0 and 23, so the midnight that ends a day is written as hour 0
    // of the next: at(1, 0) closes Monday.
    return QDateTime(QDate(2030, 1, 7).addDays(day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}

// One stretch from 8:00 to 16:30 a day, 8.5 hours, on consecutive days from Monday. Many expected
// times below follow from that length.
std::vector<Interval> workingDays(int days)
{
    std::vector<Interval> time;
    for (int d = 0; d < days; ++d)
        time.push_back({at(d, 8), at(d, 16, 30)});
    return time;
}

constexpr qint64 kHour = 3600;

} // namespace

// After the two bookings the free stretches are Monday 12:00 to 16:30 (4.5 hours), Tuesday 8:00 to
// 9:00 and 10:00 to 16:30 (6.5 hours), and all of Wednesday (8.5 hours).
TEST(EngineerTimeline, SlotsFollowWorkingTimeBookingsAndLength)
{
    EngineerTimeline timeline(workingDays(3));
    timeline.book({at(0, 8), at(0, 12)});
    timeline.book({at(1, 9), at(1, 10)});

    struct Case
    {
        const char *what;
        qint64 from;
        qint64 seconds;
        Interval expected;
    };
    // One hour from Monday 16:00 fits the free stretch but not its last half hour, so it waits for
    // Tuesday. Five hours exceed the 4.5 of Monday's stretch and carry on until Tuesday 8:30. Six
    // hours from Monday 14:00 would run into Tuesday's booking at 9:00, so they start after it.
    // Twelve hours from Tuesday 10:00 take 6.5 that day and 5.5 on Wednesday, up to 13:30.
    const Case cases[] = {
        {"after the morning's booking", at(0, 8), 2 * kHour, {at(0, 12), at(0, 14)}},
        {"from inside free time", at(0, 13), kHour, {at(0, 13), at(0, 14)}},
        {"what fits a day is not split over the night", at(0, 16), kHour, {at(1, 8), at(1, 9)}},
        {"a booking parts the morning", at(1, 8), 2 * kHour, {at(1, 10), at(1, 12)}},
        {"longer than the stretch carries on next day", at(0, 12), 5 * kHour, {at(0, 12), at(1, 8, 30)}},
        {"but not over a booking", at(0, 14), 6 * kHour, {at(1, 10), at(1, 16)}},
        {"longer than a working day spans days", at(1, 10), 12 * kHour, {at(1, 10), at(2, 13, 30)}},
    };
    for (const Case &c : cases) {
        const auto slot = timeline.earliestSlot(c.from, c.seconds);
        ASSERT_TRUE(slot) << c.what;
        EXPECT_EQ(*slot, c.expected) << c.what;
    }
    // From Wednesday 9:00 only 7.5 hours are left and no day follows.
    EXPECT_FALSE(timeline.earliestSlot(at(2, 9), 8 * kHour)) << "past the calendar's end";
    // The bookings of four hours and one; asking for slots adds nothing.
    EXPECT_EQ(timeline.plannedSeconds(), 5 * kHour);
}

// The booking touches no working time, yet work carried over the night would run across it. Ten
// hours need more than one day of 8.5 and so find no place, while eight fit into Monday alone.
TEST(EngineerTimeline, BookingInsideANightPartsTheDays)
{
    EngineerTimeline timeline(workingDays(2));
    timeline.book({at(0, 20), at(0, 22)});
    EXPECT_EQ(timeline.earliestSlot(at(0, 8), 10 * kHour), std::nullopt);
    EXPECT_EQ(timeline.earliestSlot(at(0, 8), 8 * kHour), (Interval{at(0, 8), at(0, 16)}));
}

// The same working time is asked with and without the absence. A day that merely has no working
// time can be bridged: 8.5 hours on Monday and 1.5 on Wednesday end at 9:30. With the absence in
// between, ten hours would have to fit into Wednesday alone, and they do not.
TEST(EngineerTimeline, NoWorkCarriesOnOverAnAbsence)
{
    std::vector<Interval> days = workingDays(3);
    days.erase(days.begin() + 1); // Tuesday is a holiday
    EngineerTimeline timeline(days, {{at(1, 0), at(2, 0)}});
    EXPECT_EQ(timeline.earliestSlot(at(0, 8), 10 * kHour), std::nullopt);
    EngineerTimeline without(days);
    EXPECT_EQ(without.earliestSlot(at(0, 8), 10 * kHour), (Interval{at(0, 8), at(2, 9, 30)}));
}

namespace {

// The engineers of these tests differ in code, skills and number of working days only, so nothing
// else can decide between them.
Engineer engineer(const char *code, QStringList skills, int days = 5)
{
    return {QString::fromLatin1(code), QStringLiteral("AMS"),
            QStringLiteral("A01"),     QSet<QString>(skills.begin(), skills.end()),
            workingDays(days),         {}};
}

// A lower priority number is more urgent, and among equals the earlier response deadline goes
// first, as PlaceAll below expects. What is not set here keeps the defaults of WorkItem.
WorkItem work(const char *order, qint64 seconds, QStringList skills, int priority = 1, qint64 deadline = 0)
{
    WorkItem item;
    item.order = QString::fromLatin1(order);
    item.seconds = seconds;
    item.skills = std::move(skills);
    item.priority = priority;
    item.responseDeadline = deadline;
    return item;
}

} // namespace

// Covers the three steps of the choice in turn: skills, earliest slot, least planned work. The
// bookings give E1 four hours, E3 two, E2 a full Monday and E4 none.
TEST(Scheduler, BestEngineerHasTheSkillsAndTheEarliestSlotThenTheLeastWork)
{
    PlanningData data;
    data.engineers = {engineer("E1", {"ELEC", "MECH"}), engineer("E2", {"ELEC"}), engineer("E3", {"ELEC", "MECH"}),
                      engineer("E4", {"MECH"})};
    data.bookings = {{"E1", "SO9", 1, {at(0, 8), at(0, 12)}},
                     {"E3", "SO8", 1, {at(0, 8), at(0, 10)}},
                     {"E2", "SO7", 1, {at(0, 8), at(0, 16, 30)}}};
    const Scheduler scheduler(data);

    // Only E1 and E3 hold both skills; E3 is free at 10:00, E1 at 12:00.
    EXPECT_EQ(scheduler.bestEngineer(work("A", 2 * kHour, {"ELEC", "MECH"}), at(0, 8))->engineer, "E3");
    // On Tuesday at 8:00 E1, E3 and E4 are equally early, so their planned hours decide: 4, 2 and
    // 0.
    const auto tie = scheduler.bestEngineer(work("B", kHour, {"MECH"}), at(1, 8));
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->engineer, "E4") << "all free at 8:00; E4 has the least planned work";
    EXPECT_FALSE(scheduler.bestEngineer(work("C", kHour, {"HYDR"}), at(0, 8)));
    EXPECT_EQ(scheduler.whyNotPlaced(work("C", kHour, {"HYDR"})), "No engineer in the selection holds the skills HYDR");

    // Without an earliest start E3 could take this work on Monday at 10:00.
    WorkItem early = work("D", kHour, {"ELEC"});
    early.earliestStart = at(2, 14);
    EXPECT_EQ(scheduler.bestEngineer(early, at(0, 8))->time.start, at(2, 14)) << "not before its earliest start";
}

// One engineer with one day of 8.5 hours meets three pieces of four hours. The two of priority 1
// go first, the nearer deadline leading, and fill 8:00 to 16:00; the half hour left cannot hold
// the third. Outcomes come in the order of placing, not in the order given, and include the work
// that found no place.
TEST(Scheduler, PlaceAllGoesByUrgencyAndNeverDoubleBooks)
{
    PlanningData data;
    data.engineers = {engineer("E1", {"ELEC"}, 1)};
    Scheduler scheduler(data);
    const auto outcomes =
        scheduler.placeAll({work("LOW", 4 * kHour, {"ELEC"}, 3), work("LATE", 4 * kHour, {"ELEC"}, 1, at(5, 0)),
                            work("SOON", 4 * kHour, {"ELEC"}, 1, at(1, 0))},
                           at(0, 8));
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].item.order, "SOON");
    EXPECT_EQ(outcomes[0].placement->time, (Interval{at(0, 8), at(0, 12)}));
    EXPECT_EQ(outcomes[1].item.order, "LATE");
    EXPECT_EQ(outcomes[1].placement->time, (Interval{at(0, 12), at(0, 16)}));
    EXPECT_EQ(outcomes[2].item.order, "LOW");
    EXPECT_FALSE(outcomes[2].placement);
    EXPECT_EQ(outcomes[2].reason, "No engineer with the skills has 4.00 hours of free calendar time");
}

// MECHJOB is the most urgent but needs a skill E1 lacks, so the choice is between A with priority
// 2 and B with 3. The slot starts where the morning's booking ends. An engineer code that is not
// in the data gives no result.
TEST(Scheduler, BestItemForAnEngineerIsTheMostUrgentHeCanTake)
{
    PlanningData data;
    data.engineers = {engineer("E1", {"ELEC"})};
    data.bookings = {{"E1", "SO9", 1, {at(0, 8), at(0, 12)}}};
    const Scheduler scheduler(data);
    const auto best = scheduler.bestItemFor(
        "E1", {work("MECHJOB", kHour, {"MECH"}, 1), work("B", kHour, {"ELEC"}, 3), work("A", kHour, {"ELEC"}, 2)},
        at(0, 8));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->item.order, "A");
    EXPECT_EQ(best->placement->time, (Interval{at(0, 12), at(0, 13)}));
    EXPECT_FALSE(scheduler.bestItemFor("E9", {work("A", kHour, {"ELEC"})}, at(0, 8)));
}
