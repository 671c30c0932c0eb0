/*
 * Turns dates, numbers, flags and statuses into texts and back. Integer readings share
 * ReadLeadingInteger and double readings share ReadLeadingDouble: the TextTo functions always
 * return a value, while the Read functions give nothing when the scan reports a number that does
 * not fit. Instants are converted through the system's local time zone in both directions, with 0
 * standing for no date. Status texts are found through tables that map codes to string ids.
 */
#include "vuvidovur/records/conversions.h"

#include "platform/core/localeformats.h"
#include "vuvidovur/resources/stringtable.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

namespace vuvidovur::records {

using namespace resources;

namespace {

constexpr int kStringYes = 59206;
constexpr int kStringNo = 59207;

struct StatusString
{
    int status;
    int stringId;
};

// Order and activity statuses in the order in which a text is matched against them.
constexpr std::array<StatusString, 7> kOrderStatusStrings{{
    {5, 59276}, // Free
    {10, 59277}, // Planned
    {15, 59278}, // Released
    {20, 59280}, // Completed
    {23, 59281}, // Costed
    {25, 59282}, // Closed
    {35, 59279}, // Canceled
}};

// The codes overlap with the order table but differ in meaning: 15 is Released for an order and
// Final here, so a status has to be looked up in the table of its own kind.
constexpr std::array<StatusString, 3> kPlanStatusStrings{{
    {5, 59276}, // Free
    {10, 59278}, // Released
    {15, 59287}, // Final
}};

template<size_t N>
QString statusTextFrom(const std::array<StatusString, N> &table, int status)
{
    for (const StatusString &entry : table)
        if (entry.status == status)
            return LoadResourceString(entry.stringId);
    return {};
}

QString formatInUserLocale(const core::OleDateTime &value)
{
    return QLocale::system().toString(value.toLocal(), core::DateTimePattern());
}

} // namespace

EpochSeconds OleDateToTime(const core::OleDateTime &value)
{
    std::tm fields{};
    // The tm structure counts years from 1900 and months from 0, so each field is raised to its
    // lowest value first and shifted afterwards.
    fields.tm_year = qMax(value.year(), 1970) - 1900;
    fields.tm_mon = qMax(value.month(), 1) - 1;
    fields.tm_mday = qMax(value.day(), 1);
    fields.tm_hour = value.hour();
    fields.tm_min = value.minute();
    fields.tm_sec = value.second();
    // The shifted values 70, 0 and 1 mean 1 January 1970. Where local time is UTC, midnight of
    // that day would give 0, which TimeToOleDate reads as no date; with the raised fields it gives
    // 3661.
    if (fields.tm_year == 70 && fields.tm_mon == 0 && fields.tm_mday == 1) {
        fields.tm_hour = qMax(fields.tm_hour, 1);
        fields.tm_min = qMax(fields.tm_min, 1);
        fields.tm_sec = qMax(fields.tm_sec, 1);
    }
    fields.tm_isdst = -1; // let the system decide on daylight saving
    return EpochSeconds(std::mktime(&fields));
}

core::OleDateTime TimeToOleDate(EpochSeconds seconds)
{
    if (seconds == 0)
        return core::OleDateTime::invalid();
    const std::time_t instant = std::time_t(seconds);
    std::tm fields{};
    // The call returns null when the year does not fit the field, as with the huge values an
    // overlong number text leaves behind.
    if (!localtime_r(&instant, &fields))
        return core::OleDateTime::invalid();
    return core::OleDateTime::fromParts(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                        fields.tm_min, fields.tm_sec);
}

core::OleDateTime ParseDateTimeText(const QString &text)
{
    // The separators are not checked, and a position past the end reads as 0, so "2024/05/07"
    // gives hour, minute and second 0.
    const auto at = [&text](int position, int length) { return TextToInt(text.mid(position, length)); };
    return core::OleDateTime::fromParts(at(0, 4), at(5, 2), at(8, 2), at(11, 2), at(14, 2), at(17, 2));
}

QString FormatDateTimeText(const core::OleDateTime &value)
{
    return value.format(QStringLiteral("%Y/%m/%d %H:%M:%S"));
}

QString FormatTimeValueText(EpochSeconds seconds)
{
    if (seconds == 0)
        return {};
    return FormatDateTimeDefault(TimeToOleDate(seconds));
}

QString FormatDateTimeDefault(const core::OleDateTime &value)
{
    if (!value.isValid())
        return {};
    return formatInUserLocale(value);
}

namespace {

// The leading integer of a text, and whether it had more digits than 64 bits hold (the value
// then stops growing).
struct LeadingInteger
{
    qint64 value = 0;
    bool overflow = false;
};

LeadingInteger ReadLeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // One sign at most is taken: in "--5" the second one ends the number before any digit, and the
    // result is 0.
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    // The highest value that can take one more digit whatever that digit is: 922337203685477571
    // times 10 plus 9 is still below the 64-bit maximum.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 10 - 9;
    LeadingInteger read;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // Tested before multiplying, since signed overflow is undefined. Once above the limit the
        // value stays there, so the remaining digits are only skipped.
        if (read.value > kLimit)
            read.overflow = true;
        else
            read.value = read.value * 10 + (text.at(i).unicode() - u'0');
    }
    if (negative)
        read.value = -read.value;
    return read;
}

// The longest leading decimal number of a text, and whether a double holds it: not when it
// lies beyond the double's range or is no finite number ("nan", "inf").
struct LeadingDouble
{
    double value = 0.0;
    bool fits = true;
};

LeadingDouble ReadLeadingDouble(const QString &text)
{
    const std::string latin = text.trimmed().toStdString();
    const char *begin = latin.data();
    const char *end = begin + latin.size();
    bool negative = false;
    // std::from_chars accepts a minus but no plus, so the sign is taken off here and applied at
    // the end.
    if (begin != end && (*begin == '+' || *begin == '-'))
        negative = *begin++ == '-';
    // Without this test from_chars would take the second sign itself, and "--5" would come out as
    // 5.
    if (begin != end && (*begin == '+' || *begin == '-'))
        return {}; // a second sign is no number
    LeadingDouble read;
    const auto result = std::from_chars(begin, end, read.value, std::chars_format::general);
    // No number at all leaves the defaults, 0 and fits, which is why ReadDouble gives 0 for such a
    // text and not nothing.
    if (result.ec == std::errc::invalid_argument)
        return {};
    // from_chars reads "nan" and "inf" without an error, so finiteness needs its own test. For
    // "1e999" it reports out of range and leaves the value at 0.
    read.fits = result.ec != std::errc::result_out_of_range && std::isfinite(read.value);
    if (negative)
        read.value = -read.value;
    return read;
}

} // namespace

EpochSeconds TextToEpochSeconds(const QString &text)
{
    // Saturates instead of overflowing.
    return ReadLeadingInteger(text).value;
}

qint32 TextToInt(const QString &text)
{
    constexpr qint64 kMin = std::numeric_limits<qint32>::min();
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    // The bounds are applied in 64 bits before narrowing: "3000000000" gives 2147483647 here,
    // where ReadInt gives nothing.
    return qint32(qBound(kMin, TextToEpochSeconds(text), kMax));
}

qint32 TextToLong(const QString &text)
{
    return TextToInt(text);
}

double TextToDouble(const QString &text)
{
    return ReadLeadingDouble(text).value;
}

std::optional<EpochSeconds> ReadEpochSeconds(const QString &text)
{
    const LeadingInteger read = ReadLeadingInteger(text);
    if (read.overflow)
        return std::nullopt;
    return read.value;
}

std::optional<qint32> ReadInt(const QString &text)
{
    const std::optional<EpochSeconds> read = ReadEpochSeconds(text);
    if (!read || *read < std::numeric_limits<qint32>::min() || *read > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*read);
}

std::optional<double> ReadDouble(const QString &text)
{
    const LeadingDouble read = ReadLeadingDouble(text);
    if (!read.fits)
        return std::nullopt;
    return read.value;
}

QString IntToText(qint32 value)
{
    return QString::number(value);
}

QString LongToText(qint32 value)
{
    return QString::number(value);
}

QString BoolToSqlText(quint8 flag)
{
    return flag == 1 || flag == 255 ? QStringLiteral("1") : QStringLiteral("0");
}

QString DoubleToText(double value)
{
    return FloatToText(value);
}

QString FloatToText(double value)
{
    // QString::asprintf writes a decimal point in any locale, so TextToDouble can read the text
    // back; 2.5 becomes "2.50".
    return QString::asprintf("%.2f", value);
}

QString YesNoText(int value)
{
    return LoadResourceString(value != 0 ? kStringYes : kStringNo);
}

QString StatusText(int status)
{
    return statusTextFrom(kOrderStatusStrings, status);
}

QString PlanStatusText(int status)
{
    return statusTextFrom(kPlanStatusStrings, status);
}

// Searches the order table only. Plan status 10 and order status 15 share string 59278, so a text
// from PlanStatusText can come back as a different code.
int StatusFromText(const QString &text)
{
    const QString wanted = text.toUpper();
    for (const StatusString &entry : kOrderStatusStrings)
        if (LoadResourceString(entry.stringId).toUpper() == wanted)
            return entry.status;
    return 0;
}

QString TrimTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// To be applied once per value, as a second call doubles the quotes again: it's becomes it''s,
// then it''''s.
QString QuoteSql(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

} // namespace vuvidovur::records
