#include "assistant/request.h"

#include <QDateTime>

#include <array>

namespace assistant {
namespace {

// Must keep the order of ScheduleType, which starts at 1: index 4, "GLOBALH", is GlobalOrders = 5.
// Both conversions below rely on that offset.
constexpr std::array<const char *, 6> kTypeTexts = {"FBEA", "FBEH", "FBOA", "FBOH", "GLOBALH", "GLOBALA"};
const QString kMomentFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

} // namespace

QString scheduleTypeText(ScheduleType type)
{
    return QString::fromLatin1(kTypeTexts[size_t(type) - 1]);
}

std::optional<ScheduleType> scheduleTypeFromText(const QString &text)
{
    for (size_t i = 0; i < kTypeTexts.size(); ++i) {
        if (text.trimmed().compare(QLatin1String(kTypeTexts[i]), Qt::CaseInsensitive) == 0)
            return ScheduleType(i + 1);
    }
    return std::nullopt;
}

bool schedulesActivities(ScheduleType type)
{
    return type == ScheduleType::BestEngineerForActivity || type == ScheduleType::BestActivityForEngineer
           || type == ScheduleType::GlobalActivities;
}

QStringList splitList(const QString &list)
{
    QStringList codes;
    for (const QString &entry : list.split(QLatin1Char(';'))) {
        const QString code = entry.trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

QStringList splitSelectionList(const QString &list)
{
    // Splitting an empty text would give one empty entry, which selects the blank code instead of
    // all.
    if (list.trimmed().isEmpty())
        return {};
    QStringList codes;
    for (const QString &entry : list.split(QLatin1Char(';')))
        codes << entry.trimmed();
    // "C01;;" splits into "C01" and two empty entries; removing the last leaves C01 and the blank
    // code.
    if (list.endsWith(QLatin1Char(';')))
        codes.removeLast(); // what follows the last code's ";"
    return codes;
}

OrderKey parseOrderKey(const QString &entry, bool withLine)
{
    const QString text = entry.trimmed();
    const qsizetype dash = text.lastIndexOf(QLatin1Char('-'));
    if (!withLine || dash <= 0)
        return {text, 0};
    bool ok = false;
    const int line = text.mid(dash + 1).trimmed().toInt(&ok);
    return ok ? OrderKey{text.left(dash).trimmed(), line} : OrderKey{text, 0};
}

QString formatMoment(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::LocalTime).toString(kMomentFormat);
}

// An empty text gives nullopt too, so the caller decides what a missing moment means.
std::optional<qint64> parseMoment(const QString &text)
{
    const QDateTime moment = QDateTime::fromString(text.trimmed(), kMomentFormat);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toSecsSinceEpoch();
}

} // namespace assistant
