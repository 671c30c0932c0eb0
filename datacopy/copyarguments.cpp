#include "datacopy/copyarguments.h"

#include <cmath>
#include <optional>
#include <limits>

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
    const qsizetype digits = end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end < text.size() && text[end] == u'.')
        for (++end; end < text.size() && text[end].isDigit(); ++end) {
        }
    if (end == digits)
        return std::nullopt;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Rounded to a whole number, halves to the even number.
int Whole(double value)
{
    return int(std::nearbyint(value));
}

RunError Invalid(int number, const QString &value, const char *argument, const QString &tail)
{
    return RunError(number, kStartSource,
        QStringLiteral("Invalid value ") + value + QLatin1String(argument) + kCrLf + tail);
}

bool InIntRange(double value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

} // namespace

RunError::RunError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
{
}

QStringList SplitArgumentText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("{}"));
}

CopyArguments ParseCopyArguments(const QStringList &fields)
{
    const QString cannotStart = QStringLiteral(" Application cannot Start");
    if (fields.size() < 9)
        throw RunError(kWrongFieldCount, QStringLiteral("iVTX Data Copy - Start"),
            QStringLiteral("Invalid Number of Arguments, Expected 9 or 10, received %1. ").arg(fields.size()) + kCrLf
                + cannotStart);

    CopyArguments a;
    const std::optional<double> leading = LeadingNumber(fields[2]);
    const std::optional<double> table = Numeric(fields[2]);
    if (leading && (Whole(*leading) == kCalendarRequestId || Whole(*leading) == kEmployeeCalendarRequestId)
        && std::abs(*leading) < 1000)
        a.tableId = Whole(*leading);
    else if (table && Whole(*table) >= 1 && Whole(*table) <= 19)
        a.tableId = Whole(*table);
    else
        throw Invalid(kBadTableId, fields[2], "for argument three", cannotStart);

    const std::optional<double> method = Numeric(fields[3]);
    if (!method || (Whole(*method) != 1 && Whole(*method) != 2))
        throw Invalid(kBadMethod, fields[3], "for argument four", cannotStart);
    a.method = Whole(*method);

    const std::optional<double> task = Numeric(fields[6]);
    if (!task || !InIntRange(*task))
        throw Invalid(kBadTaskId, fields[6], "for argument seven", QStringLiteral("Application cannot start"));
    a.taskId = Whole(*task);

    const std::optional<double> platform = Numeric(fields[8]);
    if (!platform || (Whole(*platform) != 1 && Whole(*platform) != 2))
        throw Invalid(kBadPlatform, fields[8], "for argument DatabasePlatform", cannotStart);
    a.platform = Whole(*platform);

    a.standalone = fields.size() == 10;
    a.reporting = !a.standalone && a.taskId >= 0;
    a.connectionText = fields[0].trimmed();
    a.database = fields[1].trimmed();
    a.rawLogDirectory = fields[4];
    a.logDirectory = fields[4].trimmed();
    a.busComponent = fields[5].trimmed();
    if (a.tableId == kCalendarRequestId)
        a.calendarCode = fields[7];
    else if (a.tableId == kEmployeeCalendarRequestId)
        a.employeeCode = fields[7];
    return a;
}

} // namespace datacopy
