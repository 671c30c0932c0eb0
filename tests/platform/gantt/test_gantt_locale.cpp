// Chart texts in a locale whose short date has a two-digit year (runs with LC_ALL=en_US).
#include "platform/gantt/gantttime.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace gantt;

namespace {

GanttTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return toGanttTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

TEST(GanttDateTextInUsLocale, WritesFourDigitYearsAndReadsThemBack)
{
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("en_US"));
    const GanttTime time = at(2026, 12, 17, 10, 30, 45);
    EXPECT_EQ(DateText::format(time), QStringLiteral("12/17/2026 10:30:45"));
    EXPECT_EQ(DateText::parse(DateText::format(time)), time);
    EXPECT_EQ(DateText::parse(QStringLiteral("12/17/1926 08:00:00")), at(1926, 12, 17, 8, 0));
}

TEST(GanttDateTextInUsLocale, TwoDigitYearsOfTheLocaleFormatLandInThisCentury)
{
    // The locale's own short date-time text, as other parts of the program may write it.
    EXPECT_EQ(DateText::parse(QStringLiteral("12/17/26 10:30 AM")), at(2026, 12, 17, 10, 30));
    EXPECT_EQ(DateText::parse(QStringLiteral("1/2/99 1:05 PM")), at(1999, 1, 2, 13, 5));
}
