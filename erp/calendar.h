#pragma once

#include "erp/store.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <utility>
#include <vector>

namespace erp {

// Availability of engineers from their calendars (tcccp030): the engineer's own
// calendar, else that of his service centre.
class Availability
{
public:
    explicit Availability(Store &store) : m_store(store) { }

    QString calendarOf(const QString &engineer);
    // Hours per availability type that the calendar lines give inside [from, to).
    QMap<QString, double> hoursByType(const QString &calendar, qint64 from, qint64 to);
    // The stretches of working time inside [from, to), as [start, end) in seconds, in order:
    // the calendar lines of the types marked available (and of types the store does not know).
    std::vector<std::pair<qint64, qint64>> workingPeriods(const QString &calendar, qint64 from, qint64 to);

private:
    // Every calendar line inside [from, to) as its type and its clipped stretch.
    template<typename Visit>
    void forEachLine(const QString &calendar, qint64 from, qint64 to, Visit visit);

    Store &m_store;
};

// ISO weeks: Monday 00:00:00 to Sunday 23:59:59 local time.
struct WeekBounds
{
    qint64 first = 0;
    qint64 last = 0;
};
WeekBounds isoWeekBounds(int week, int year);
QDate toLocalDate(qint64 secondsSince1970);
qint64 startOfDay(const QDate &day);

} // namespace erp
