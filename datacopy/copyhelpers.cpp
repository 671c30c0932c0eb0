/*
 * Conversions and small readings shared by the copies: status filters, ERP dates, clock times, the
 * calendar horizon and duration texts. Several of them answer unusable input with a fallback such
 * as kNoStatus, an empty date or the default horizon instead of an error. Apart from
 * CacheLocalZone, which changes the process environment, they leave no state behind for their
 * callers to manage.
 */
#include "datacopy/copyhelpers.h"

#include <QFile>

#include <cmath>
#include <ctime>
#include <limits>

namespace datacopy {

int StatusCodeOfIndex(int index)
{
    // The codes must stay ascending: StatusRuns turns neighbouring bits into a (lowest, highest)
    // pair by their order here.
    static constexpr int kStatuses[kStatusBits] = {5, 10, 15, 20, 23, 25, 35};
    return index >= 0 && index < kStatusBits ? kStatuses[index] : kNoStatus;
}

// The two filters match their clear bits: 95 lacks bit 5 (status 25), and 79 lacks bits 4 and 5
// (statuses 23 and 25). Other filter values leave nothing out here, whatever bits they lack.
bool ExcludedByChangedFilter(int filterFlag, int status)
{
    if (filterFlag == kFilterExcludeClosed)
        return status == kStatusClosed;
    if (filterFlag == kFilterExcludeCostedAndClosed)
        return status == kStatusClosed || status == kStatusCosted;
    return false;
}

std::vector<std::pair<int, int>> StatusRuns(int filterFlag)
{
    std::vector<std::pair<int, int>> runs;
    int first = -1;
    // Goes one step past the last bit, where nothing counts as set, so that a run reaching bit 6
    // is closed too. For 79, bits 0 to 3 and 6 give (5, 20) and (35, 35).
    for (int bit = 0; bit <= kStatusBits; ++bit) {
        const bool set = bit < kStatusBits && (filterFlag & (1 << bit)) != 0;
        if (set && first < 0)
            first = bit;
        if (!set && first >= 0) {
            runs.emplace_back(StatusCodeOfIndex(first), StatusCodeOfIndex(bit - 1));
            first = -1;
        }
    }
    return runs;
}

// The comparison is made as a number, so the text "1" counts as 1, while -1, 2 and unreadable text
// give 0.
int FlagToByte(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 1.0 ? 1 : 0;
}

QString HighKey(int n)
{
    return QString(n, QChar(0x7F));
}

double RoundToCents(double value)
{
    // 0.125 becomes 12.5, then 12, and gives 0.12; 0.375 becomes 37.5, then 38, and gives 0.38.
    return std::nearbyint(value * 100.0) / 100.0; // the default rounding mode: halves to even
}

namespace {
// Years count from 1900 and months from 0, so year 0 with month 0 is January 1900.
bool HoldsNoDate(const erp::ErpDate &date)
{
    return date.getYear() < 0 || (date.getYear() == 0 && date.getMonth() == 0);
}
} // namespace

std::optional<QDateTime> ErpDateToDate(const erp::ErpDate &date)
{
    if (HoldsNoDate(date))
        return std::nullopt;
    // Year 124, month 0, day 15 becomes 15 January 2024.
    return QDateTime(QDate(1900 + date.getYear(), date.getMonth() + 1, date.getDate()),
                     QTime(date.getHours(), date.getMinutes(), date.getSeconds()), Qt::LocalTime);
}

core::OleDateTime ErpDateToOleDate(const erp::ErpDate &date)
{
    if (HoldsNoDate(date))
        return core::OleDateTime::null();
    return core::OleDateTime::fromParts(1900 + date.getYear(), date.getMonth() + 1, date.getDate(), date.getHours(),
                                        date.getMinutes(), date.getSeconds());
}

void CacheLocalZone()
{
    // ":/etc/localtime" names what an unset TZ means; being set, the library keeps it.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}

ClockReading::ClockReading() : ClockReading(QDateTime::currentDateTime())
{
}

ClockReading::ClockReading(const QDateTime &moment)
{
    // Both times derive from this one value cut to the second, so they name the same moment.
    const QDateTime whole = QDateTime::fromSecsSinceEpoch(moment.toSecsSinceEpoch(), Qt::LocalTime);
    m_local = whole;
    m_utc = whole.toUTC();
}

erp::ErpDate LastCopyTimeAsErpDate(const std::optional<QDateTime> &lastCopy, const ClockReading &now)
{
    static const QDateTime zeroDate(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    // A time at or before 30 December 1899 counts as no last copy.
    if (lastCopy && lastCopy->isValid() && *lastCopy > zeroDate)
        return erp::ErpDate::fromLocal(*lastCopy);
    return erp::ErpDate::fromLocal(QDateTime(QDate(1970, 1, 1), now.local().time(), Qt::LocalTime));
}

// A first line of "Days=45.9 x",7 is cut at the comma, loses its quotes, leaves 45.9 as the number
// and gives 45.
int ParseCalendarHorizon(const QByteArray &content)
{
    QString line = QString::fromUtf8(content.left(content.indexOf('\n') < 0 ? content.size() : content.indexOf('\n')));
    line = line.section(u',', 0, 0).trimmed();
    if (line.startsWith(u'"') && line.endsWith(u'"') && line.size() >= 2)
        line = line.mid(1, line.size() - 2);
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return kDefaultCalendarHorizon;
    const QString value = line.mid(equals + 1).trimmed();
    qsizetype end = 0;
    // A sign is accepted in the first place only; reading stops at the first character that is
    // neither a digit nor the decimal point handled below.
    while (end < value.size() && (value[end].isDigit() || (end == 0 && (value[0] == u'-' || value[0] == u'+'))))
        ++end;
    if (end < value.size() && value[end] == u'.')
        for (++end; end < value.size() && value[end].isDigit(); ++end) { }
    bool ok = false;
    const double number = value.left(end).toDouble(&ok);
    if (!ok)
        return kDefaultCalendarHorizon;
    const double days = std::floor(number);
    // The range test comes before the conversion to int, so a huge number gives the default. Zero
    // and negative days within the range pass.
    if (days < std::numeric_limits<qint16>::min() || days > std::numeric_limits<qint16>::max())
        return kDefaultCalendarHorizon;
    return int(days);
}

int ReadCalendarHorizon(const QString &folder)
{
    QFile file(folder + QStringLiteral("/VTX_CAL.INI"));
    if (!file.open(QIODevice::ReadOnly))
        return kDefaultCalendarHorizon;
    return ParseCalendarHorizon(file.read(4096));
}

QString CalendarHoursText(int startHhmm, int endHhmm)
{
    auto minutes = [](int t) { return (t % 100) + 60 * (t / 100); };
    const int d = minutes(endHhmm) - minutes(startHhmm);
    // Rounding down keeps the minutes between 0 and 59 even for a negative difference: 830 to 1715
    // is 525 minutes, giving 8 and 45.
    const int h = int(std::floor(d / 60.0));
    const int m = d - 60 * h;
    return QStringLiteral("%1 Hours %2 Minutes").arg(h).arg(m);
}

} // namespace datacopy
