#pragma once

#include "erp/sessionhost.h"
#include "erp/store.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace erptest {

inline constexpr int kCompany = 500;

// Seconds since 1970 of a local time, as the board sends them.
qint64 localTime(int year, int month, int day, int hour, int minute = 0);

// A fresh store in a private folder.
struct TempStore
{
    TempStore();
    QTemporaryDir dir;
    std::unique_ptr<erp::Store> store;
};

// Inserts an assignment line of an order's activity with its engineer and planned times.
void insertAssignmentLine(erp::Store &store, const char *orno, int asln, int acln, const char *emno, qint64 start,
                          qint64 finish);

// A small known data set: company 500; engineers E001 (calendar CAL1, centre AMS) and
// E002; configuration CFG1 with object OBJ1/1; order SO1 planned on E001 with activities
// 1 and 2 and their assignment lines 1 and 2; free order SO2 with activity 1; released
// order SO3; planned activity CFG1/PM1/1; work calendar lines for 2030-01-07..11.
void seedFixture(erp::Store &store);

// Splits a returned argument text into its arguments the way the board reads it: outside
// quotes blanks are skipped and "(", ")" and "," end a token; quotes are dropped and a
// doubled quote inside them gives one. Token 0 is the function name.
QStringList returnTokens(const QString &text);

// The fields of a record split at the characters 1 and 2, empty fields skipped.
QStringList recordFields(const QString &record, bool onlyRecordSeparator = false);

// Session windows that close at once, or that keep a change the test prepared.
class TestSessions : public erp::SessionHost
{
public:
    erp::SessionOutcome open(const erp::SessionRequest &request) override;

    std::vector<erp::SessionRequest> opened;
    std::optional<erp::Row> change; // handed back as the user's change when set
    int delayMs = 0; // how long the window stays open
};

} // namespace erptest
