/*
 * Splits the argument text of a run into fields and turns them into CopyArguments.
 * ParseCopyArguments checks the number of fields first, then the table id, method, task and
 * platform in that order, and only then fills in the rest. Numeric, LeadingNumber and Whole pass
 * an unreadable field on as nothing, so a single test of the end result covers bad text, fractions
 * rounded away and overflow alike. Each refusal leaves as a RunError whose number tells which
 * check failed.
 */
#include "datacopy/copyarguments.h"

#include <cmath>
#include <limits>
#include <optional>

namespace datacopy {

namespace {

const QString kStartSource = QStringLiteral("iVtx Data Copy - Start");
const QString kCrLf = QStringLiteral("\r\n");

// The whole field as a number (blanks around it allowed); nothing otherwise.
std::optional<double> Numeric(const QString &field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The field's leading number ("98abc" gives 98); nothing when it starts with none.
std::optional<double> LeadingNumber(const QString &field)
{
    const QString text = field.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    // Marks the place after the sign, to tell later whether anything followed it. An exponent is
    // not read: "98e1" gives 98.
    const qsizetype digits = end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end < text.size() && text[end] == u'.')
        for (++end; end < text.size() && text[end].isDigit(); ++end) { }
    if (end == digits)
        return std::nullopt;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Rounded to a whole number, halves to the even number; nothing outside the 32-bit range.
std::optional<int> Whole(const std::optional<double> &value)
{
    if (!value)
        return std::nullopt;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range must be tested before
    // the cast, because converting a double that an int cannot hold is undefined.
    const double whole = std::nearbyint(*value);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(whole);
}

RunError Invalid(int number, const QString &value, const char *argument, const QString &tail)
{
    return RunError(number, kStartSource,
                    QStringLiteral("Invalid value ") + value + QLatin1String(argument) + kCrLf + tail);
}

} // namespace

// The base class is initialised before the members, so the description is still whole when it is
// converted for what(); it is moved away only afterwards.
RunError::RunError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
{
}

// Splitting an empty text would give one empty field; returning none lets the error message report
// 0 fields received.
QStringList SplitArgumentText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("{}"));
}

CopyArguments ParseCopyArguments(const QStringList &fields)
{
    const QString cannotStart = QStringLiteral(" Application cannot Start");
    // The indexes below, up to fields[8], rely on this check.
    if (fields.size() < 9)
        throw RunError(kWrongFieldCount, QStringLiteral("iVTX Data Copy - Start"),
                       QStringLiteral("Invalid Number of Arguments, Expected 9 or 10, received %1. ").arg(fields.size())
                           + kCrLf + cannotStart);

    CopyArguments a;
    // The field is read in two ways: 98 and 99 may have other text after the number, the ids 1 to
    // 19 may not. So "98abc" selects 98, while "5abc" is refused.
    const std::optional<int> leading = Whole(LeadingNumber(fields[2]));
    const std::optional<int> table = Whole(Numeric(fields[2]));
    if (leading == kCalendarRequestId || leading == kEmployeeCalendarRequestId)
        a.tableId = *leading;
    else if (table && *table >= 1 && *table <= 19)
        a.tableId = *table;
    else
        throw Invalid(kBadTableId, fields[2], "for argument three", cannotStart);

    const std::optional<int> method = Whole(Numeric(fields[3]));
    // An empty optional is unequal to both numbers, so an unreadable field is refused here as
    // well. The platform check works the same way.
    if (method != 1 && method != 2)
        throw Invalid(kBadMethod, fields[3], "for argument four", cannotStart);
    a.method = *method;

    const std::optional<int> task = Whole(Numeric(fields[6]));
    if (!task)
        throw Invalid(kBadTaskId, fields[6], "for argument seven", QStringLiteral("Application cannot start"));
    a.taskId = *task;

    const std::optional<int> platform = Whole(Numeric(fields[8]));
    if (platform != 1 && platform != 2)
        throw Invalid(kBadPlatform, fields[8], "for argument DatabasePlatform", cannotStart);
    a.platform = *platform;

    a.standalone = fields.size() == 10;
    // Task 0 counts as a task; a negative number is accepted above but turns reporting off.
    a.reporting = !a.standalone && a.taskId >= 0;
    a.connectionText = fields[0].trimmed();
    a.database = fields[1].trimmed();
    a.rawLogDirectory = fields[4];
    a.logDirectory = fields[4].trimmed();
    a.busComponent = fields[5].trimmed();
    // Field eight is used for these two ids only; for other tables both codes stay empty and the
    // field is not checked.
    if (a.tableId == kCalendarRequestId)
        a.calendarCode = fields[7];
    else if (a.tableId == kEmployeeCalendarRequestId)
        a.employeeCode = fields[7];
    return a;
}

} // namespace datacopy
