#pragma once

#include "erp/erpdate.h"
#include "platform/core/oledatetime.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace datacopy {

// Order and activity statuses by filter bit (bit 0 Free .. bit 6 Canceled).
inline constexpr int kStatusBits = 7;
inline constexpr int kNoStatus = -1;
int StatusCodeOfIndex(int index);

// The filter values the console stores, and the statuses the changed copies leave out
// under the two "exclude" filters.
inline constexpr int kFilterExcludeClosed = 95;
inline constexpr int kFilterExcludeCostedAndClosed = 79;
inline constexpr int kStatusCosted = 23;
inline constexpr int kStatusClosed = 25;
// Whether a changed copy under this filter leaves out a record of this status.
bool ExcludedByChangedFilter(int filterFlag, int status);

// One list call per run of consecutive set bits of a status filter: (lowest, highest)
// status of each run, in bit order. 127 gives (5, 35); 95 gives (5, 23), (35, 35);
// 0 gives none.
std::vector<std::pair<int, int>> StatusRuns(int filterFlag);

// 1 when the value is 1, else 0.
int FlagToByte(const QVariant &value);

// n characters of code 127: the top of a key range.
QString HighKey(int n);

// Rounded to two decimals, halves to the even last digit.
double RoundToCents(double value);

// The local date and time an ERP date object holds; nothing when it holds no date
// (a year before 1900, or January 1900).
std::optional<QDateTime> ErpDateToDate(const erp::ErpDate &date);
// The same as the planning database's date value, null when it holds no date; made from
// the date's parts without a time-zone look-up.
core::OleDateTime ErpDateToOleDate(const erp::ErpDate &date);

// Makes the C library read the machine's time zone once for the whole run. Without TZ it
// looks at /etc/localtime again on every local-time conversion, and a copy converts
// millions of dates. Call at start-up, before any other thread runs.
void CacheLocalZone();

// One reading of the clock: the local time and UTC of the same moment, in whole seconds,
// so that "now" never mixes parts read across a minute or midnight.
class ClockReading
{
public:
    ClockReading(); // now
    explicit ClockReading(const QDateTime &moment);
    QDateTime local() const { return m_local; }
    QDateTime utc() const { return m_utc; }
    erp::ErpDate asErpDate() const { return erp::ErpDate::fromLocal(m_local); }

private:
    QDateTime m_local;
    QDateTime m_utc;
};

// The start of a changed copy's audit period: the table's last-copy time, or 1 January
// 1970 at the current time of day when it has none later than the zero date.
erp::ErpDate LastCopyTimeAsErpDate(const std::optional<QDateTime> &lastCopy, const ClockReading &now);

// The calendar horizon in days from VTX_CAL.INI in the folder: the leading number after
// the first "=" of the first field of its first line; 60 on any failure.
inline constexpr int kDefaultCalendarHorizon = 60;
int ReadCalendarHorizon(const QString &folder);
// The same from the file's text.
int ParseCalendarHorizon(const QByteArray &content);

// The hours a calendar line covers: "8 Hours 30 Minutes" for 800 to 1630.
QString CalendarHoursText(int startHhmm, int endHhmm);

} // namespace datacopy
