#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace assistant {

// A stretch of time in seconds since 1970, finish excluded.
struct Interval
{
    qint64 start = 0;
    qint64 finish = 0;

    qint64 length() const { return finish - start; }
    friend bool operator==(const Interval &, const Interval &) = default;
};

// An engineer the assistant may plan: his working time (the available calendar time, sorted and
// disjoint, with non-available lines such as holidays taken out) and his skills.
struct Engineer
{
    QString code;
    QString centre;
    QString area;
    QSet<QString> skills;
    std::vector<Interval> workingTime;
    std::vector<Interval> absences; // non-available calendar lines (holidays, sick leave)
};

// Work already planned on an engineer: an assignment line, or an order planned without lines.
struct Booking
{
    QString engineer;
    QString order;
    int line = 0; // activity line; 0 for an order's own times
    Interval time;
};

// An order (line 0) or an activity to place, with what decides where and when it goes.
struct WorkItem
{
    QString order;
    int line = 0;
    qint64 seconds = 0; // the working time it needs
    QStringList skills; // every one of them is needed
    int priority = 0; // lower is more urgent
    qint64 responseDeadline = 0; // when the response time runs out; 0 when unknown
    qint64 earliestStart = 0; // 0 when free
    QString centre;
    QString area;
    int status = 0;
    QString engineer; // the engineer it is planned on now, if any
    int assignmentLine = 0; // its first assignment line, if any

    bool isOrder() const { return line == 0; }
};

// What the planning database tells the assistant for one request.
struct PlanningData
{
    std::vector<Engineer> engineers; // of the selected centres and areas
    std::vector<Booking> bookings; // of those engineers
    std::vector<WorkItem> items; // the work asked about, or the queue
};

} // namespace assistant
