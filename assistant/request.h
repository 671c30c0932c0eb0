#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace assistant {

// The schedule types the wizard is started for (/SCHTYPE:).
enum class ScheduleType {
    BestEngineerForActivity = 1, // FBEA
    BestEngineerForOrder = 2, // FBEH
    BestActivityForEngineer = 3, // FBOA
    BestOrderForEngineer = 4, // FBOH
    GlobalOrders = 5, // GLOBALH
    GlobalActivities = 6, // GLOBALA
};

QString scheduleTypeText(ScheduleType type);
std::optional<ScheduleType> scheduleTypeFromText(const QString &text);
bool schedulesActivities(ScheduleType type);

// The engine's parameters as the board puts them, all texts.
struct EngineParameters
{
    QString login;
    QString password;
    QString dataSource;
    QString database;
    QString platform; // "SQL" or "ORACLE"
    QString serviceCenters; // "C01;C02;", empty for all
    QString serviceAreas;
    QString thirdSelection;
    QString scheduleFrom; // "%Y/%m/%d %H:%M:%S", empty for now
    QString orders; // "SO1-10;" (activity) or "SO1;" (order)
    QString engineers; // "E001;"
};

// The codes of a ";"-list, blanks around them cut, empty entries left out.
QStringList splitList(const QString &list);
// The codes of a service-centre or service-area selection ("C01;;" = C01 and the blank code):
// every entry ends with ";" and an empty one is the blank code; an empty list selects all.
QStringList splitSelectionList(const QString &list);

// One entry of the Orders parameter: an order number and, for an activity, its line.
struct OrderKey
{
    QString order;
    int line = 0;
};
// "SO1-10" -> SO1 line 10; "SO1" -> SO1 line 0. The line is what follows the last "-".
OrderKey parseOrderKey(const QString &entry, bool withLine);

// Date-times of parameters and result lines: "%Y/%m/%d %H:%M:%S" local time.
QString formatMoment(qint64 secondsSince1970);
std::optional<qint64> parseMoment(const QString &text);

} // namespace assistant
