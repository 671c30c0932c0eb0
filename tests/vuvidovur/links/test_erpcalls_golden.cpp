// Every call builder against the golden table: the exact call text it sends for the
// table's inputs, and what it reads back from a given argument text.

#include "fakeerpclient.h"
#include "vuvidovur/links/erpcommand.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>

using namespace vuvidovur::records;
using namespace vuvidovur::links;

namespace {

// One row of the table. A row that names no reply has the call text itself read back, and one that
// names no value expects "0", so rows spell out only what differs from that.
struct GoldenCall
{
    QString builder;
    QString call;
    QString reply;
    QString value = QStringLiteral("0");
    QStringList outputs;
};

// Each {n} in the table stands for n blanks, so a long output buffer stays readable there: "{3}"
// becomes three blanks and "{0}" disappears. A number too large for toInt() reads as 0, so that
// run disappears too.
QString expandBlanks(QString text)
{
    // Static, so the pattern is compiled once and not for each line of the table.
    static const QRegularExpression run(QStringLiteral("\\{(\\d+)\\}"));
    QRegularExpressionMatch match;
    // The search starts afresh after each replacement, because the new text has another length and
    // offsets of later matches would no longer fit. The loop ends because blanks put in never form
    // a new run by themselves.
    while ((match = run.match(text)).hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString(match.captured(1).toInt(), u' '));
    return text;
}

// Reads the table line by line: a key in the first eight columns, its value after them. A
// "builder" line opens a row and the lines after it fill that row, so it has to come first; last()
// needs a list that is not empty. A file that cannot be opened gives an empty list, which the test
// turns into a failure.
QList<GoldenCall> loadGoldenTable()
{
    // Without VTX_SOURCE_DIR the path starts at the root folder, so the open fails there unless
    // such a file exists.
    QFile file(qEnvironmentVariable("VTX_SOURCE_DIR") + QStringLiteral("/tests/vuvidovur/links/data/erpcalls.golden"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<GoldenCall> table;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // "builder" takes seven columns and one blank, and shorter keys are padded to the same
        // eight. Only the key is trimmed: blanks at the end of a value belong to the call text and
        // must survive. A line shorter than eight characters has an empty value.
        const QString key = line.left(8).trimmed();
        const QString value = expandBlanks(line.mid(8));
        if (key == QLatin1String("builder")) {
            table.append(GoldenCall());
            table.last().builder = value;
        } else if (key == QLatin1String("call")) {
            table.last().call = value;
        } else if (key == QLatin1String("reply")) {
            table.last().reply = value;
        } else if (key == QLatin1String("value")) {
            table.last().value = value;
        } else if (key == QLatin1String("out")) {
            // A row can have several "out" lines. Their order counts, since the test compares them
            // with the outputs in the order the builder lists them.
            table.last().outputs << value;
        } else {
            // A misspelt key fails the test but reading goes on, so one run reports each such
            // line. The fatal assertions of GoogleTest cannot be used here, as they return without
            // a value.
            ADD_FAILURE() << "unknown line: " << line.toStdString();
        }
    }
    return table;
}

// The inputs the table names in its header.
struct Inputs
{
    // The order, the activity and the employees carry values that appear in the expected call
    // texts, so changing one means changing the table as well.
    ServiceOrderRec order;
    ActivityRec activity;
    PlannedActivityRec plan;
    EmployeeRec first;
    EmployeeRec second;
    ConfigurationRec configuration;
    ObjectRec object;
    // Start and finish lie 7200 seconds, two hours, apart.
    EpochSeconds start = 1700000000;
    EpochSeconds finish = 1700007200;
    // From and to lie 604800 seconds apart, exactly seven days. Read as Unix time, both are
    // midnight UTC on a Monday, and the start above falls between them.
    EpochSeconds from = 1699833600;
    EpochSeconds to = 1700438400;

    Inputs()
    {
        // The blank inside the number shows that a text argument is sent whole. The activity below
        // repeats the same number.
        order.orno = QStringLiteral("SO 1001");
        order.osta = 10;
        order.emno = QStringLiteral("E01");
        activity.orno = QStringLiteral("SO 1001");
        activity.acln = 20;
        activity.asln = 3;
        activity.asta = 10;
        plan.ccfg = QStringLiteral("CFG-7");
        plan.crac = QStringLiteral("PM1");
        plan.aseq = 2;
        plan.stat = 5;
        // The two employees differ so that a builder which swaps them sends another text than the
        // table has.
        first.emno = QStringLiteral("E01");
        second.emno = QStringLiteral("E02");
        configuration.ccfg = QStringLiteral("CFG-7");
        object.ccfg = QStringLiteral("CFG-7");
        object.crob = QStringLiteral("PUMP");
        object.oseq = 4;
    }
};

// What a builder gave, with numbers already turned into text, so that outputs of different types
// can be compared with the table in one way.
struct Outcome
{
    QString result;
    QStringList outputs;
};

using Builder = std::function<Outcome(CErpCommand &, const Inputs &)>;

// Leaving out the second argument states that the builder has no outputs. That is not the same as
// one empty output, and the test tells the two apart.
Outcome texts(const QString &result, const QStringList &outputs = {})
{
    return {result, outputs};
}

// Writes at most six significant digits, the default of QString::number for a double: 1.5 gives
// "1.5" and -7 gives "-7". The "out" lines of the table have to be written in that form.
QString num(double value)
{
    return QString::number(value);
}

// Whole numbers need their own overload. Passed as a double, 1700000000 would be written as
// "1.7e+09" and lose its digits.
QString num(qint32 value)
{
    return QString::number(value);
}

// Maps the name in a "builder" line to a function that runs the call. The names must match the
// table exactly, in both directions: a row without an entry here fails, and so does an entry
// without a row. To add a builder, add it here and give it a row.
QMap<QString, Builder> builders()
{
    QMap<QString, Builder> map;
    // Adapts a call with one text output to the Builder signature. The inner function holds its
    // own copy of the call, because it is kept in the map after builders() has returned. The
    // output is listed even when it stays empty, so the row of such a builder needs an "out" line.
    const auto textOut = [](auto call) {
        return [call](CErpCommand &erp, const Inputs &in) {
            QString out;
            const QString result = call(erp, in, out);
            return texts(result, {out});
        };
    };
    // Two separate variables, listed in parameter order, so that outputs written the wrong way
    // round show up in the comparison.
    const auto twoTextsOut = [](auto call) {
        return [call](CErpCommand &erp, const Inputs &in) {
            QString out1, out2;
            const QString result = call(erp, in, out1, out2);
            return texts(result, {out1, out2});
        };
    };
    // For calls that hand back only their return value; the row in the table then must have no
    // "out" line.
    const auto noOut = [](auto call) {
        return [call](CErpCommand &erp, const Inputs &in) { return texts(call(erp, in)); };
    };

    // Sessions of the ERP client.
    map["ShowOrderDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.ShowOrderDetails(i.order, o); });
    map["ShowActivityDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.ShowActivityDetails(i.activity, o); });
    map["ShowPlannedActivityDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.ShowPlannedActivityDetails(i.plan, o); });
    map["ShowGlobalSrp"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.ShowGlobalSrp(i.order, o); });
    map["ShowOrders"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowOrders(i.order); });
    map["ShowActivities"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowActivities(i.activity); });
    map["ShowEstimatedMaterialLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowEstimatedMaterialLines(i.order); });
    map["ShowActualMaterialLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowActualMaterialLines(i.order); });
    map["ShowEstimatedLaborLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowEstimatedLaborLines(i.order); });
    map["ShowActualLaborLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowActualLaborLines(i.order); });
    map["ShowEstimatedOtherLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowEstimatedOtherLines(i.order); });
    map["ShowActualOtherLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowActualOtherLines(i.order); });
    map["ShowPlannedMaterialLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowPlannedMaterialLines(i.plan); });
    map["ShowPlannedLaborLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowPlannedLaborLines(i.plan); });
    map["ShowPlannedOtherLines"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowPlannedOtherLines(i.plan); });
    map["ShowOrderEngineers"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowOrderEngineers(i.order); });
    map["ShowHoursAccounting"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowHoursAccounting(i.order); });
    map["ShowHoursAccountingByEmployee"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowHoursAccountingByEmployee(i.first); });
    map["ShowEngineerDetails"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowEngineerDetails(i.first); });
    map["ShowSkillsByEngineer"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowSkillsByEngineer(i.first); });
    map["ShowConfigurationDetails"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowConfigurationDetails(i.configuration); });
    map["ShowObjects"] = noOut([](CErpCommand &e, const Inputs &i) { return e.ShowObjects(i.configuration); });
    map["ShowConfigurationSession"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.ShowConfigurationSession(i.object); });
    // The calls that take no record leave the inputs unnamed, but keep the parameter so that they
    // fit the common signature.
    map["ShowCallSession"] = noOut([](CErpCommand &e, const Inputs &) { return e.ShowCallSession(); });
    map["ShowPlannedActivitiesSession"] =
        noOut([](CErpCommand &e, const Inputs &) { return e.ShowPlannedActivitiesSession(); });
    map["ShowDetailSrp"] = noOut([](CErpCommand &e, const Inputs &) { return e.ShowDetailSrp(); });
    map["StartCalendars"] = noOut([](CErpCommand &e, const Inputs &) { return e.StartCalendars(); });
    map["StartZrmBrowser"] = noOut([](CErpCommand &e, const Inputs &) { return e.StartZrmBrowser(); });

    // Planning writes.
    map["RescheduleOrder"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.RescheduleOrder(i.order, i.first, i.second, i.start, i.finish, 0, o1, o2);
    });
    // This entry and the next run the same method and differ only in its second argument, 1 here
    // and 0 there. Two rows pin down the text of both cases.
    map["RescheduleOrderForCopy"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.RescheduleOrderForCopy(i.order, 1, i.first, i.second, i.start, i.finish, o1, o2);
    });
    map["RescheduleOrderForCopyWithoutEngineer"] =
        twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
            return e.RescheduleOrderForCopy(i.order, 0, i.first, i.second, i.start, i.finish, o1, o2);
        });
    map["ReleaseOrder"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.ReleaseOrder(i.order, i.first, i.start, i.finish, o1, o2);
    });
    map["InterruptOrder"] = noOut([](CErpCommand &e, const Inputs &i) { return e.InterruptOrder(i.order, 10, 1); });
    map["SetAppointment"] = noOut([](CErpCommand &e, const Inputs &i) { return e.SetAppointment(i.order, 0, 10, 1); });
    map["RemoveAllEngineers"] = noOut([](CErpCommand &e, const Inputs &i) { return e.RemoveAllEngineers(i.order); });
    map["RemoveOnlyHeaderEngineer"] =
        noOut([](CErpCommand &e, const Inputs &i) { return e.RemoveOnlyHeaderEngineer(i.order); });
    map["TransferPlansToServiceOrder"] =
        noOut([](CErpCommand &e, const Inputs &) { return e.TransferPlansToServiceOrder(); });
    map["RescheduleActivity"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.RescheduleActivity(i.activity, i.first, i.second, i.start, i.finish, o1, o2);
    });
    map["RescheduleActivityWithCopy"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.RescheduleActivityWithCopy(i.activity, i.first, i.second, i.start, i.finish, o1, o2);
    });
    map["ReleaseActivity"] = twoTextsOut([](CErpCommand &e, const Inputs &i, QString &o1, QString &o2) {
        return e.ReleaseActivity(i.activity, i.first, i.start, i.finish, o1, o2);
    });
    // Takes the employee number as plain text and not as a record; it is the number of the first
    // employee.
    map["RemoveEngineerForActivity"] = textOut([](CErpCommand &e, const Inputs &i, QString &o) {
        return e.RemoveEngineerForActivity(i.activity, QStringLiteral("E01"), o);
    });
    map["ReschedulePlannedActivity"] = textOut([](CErpCommand &e, const Inputs &i, QString &o) {
        return e.ReschedulePlannedActivity(i.plan, i.start, i.finish, o);
    });
    // The inputs are the same as for the entry before, so only the expected call texts tell the
    // two apart.
    map["ReschedulePlannedActivityWithDuration"] = textOut([](CErpCommand &e, const Inputs &i, QString &o) {
        return e.ReschedulePlannedActivityWithDuration(i.plan, i.start, i.finish, o);
    });

    // Readers of records and parameters.
    map["GetFullOrderDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetFullOrderDetails(i.order, o); });
    map["GetFullActivityDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetFullActivityDetails(i.activity, o); });
    map["GetAllActivitiesDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetAllActivitiesDetails(i.order, o); });
    map["GetAllAssignmentsDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetAllAssignmentsDetails(i.order, o); });
    map["GetAllEngineerDetails"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetAllEngineerDetails(i.order, o); });
    // Numeric outputs start at -7, so a method that leaves one unwritten shows "-7" in the
    // comparison instead of a plausible 0. The entries below use the same mark.
    map["GetFirstDayOfWeek"] = [](CErpCommand &e, const Inputs &) {
        qint32 first = -7, second = -7;
        const QString result = e.GetFirstDayOfWeek(first, second);
        return texts(result, {num(first), num(second)});
    };
    map["GetPlanningMethod"] = [](CErpCommand &e, const Inputs &) {
        qint32 method = -7;
        const QString result = e.GetPlanningMethod(method);
        return texts(result, {num(method)});
    };
    map["GetParameterData"] = textOut([](CErpCommand &e, const Inputs &, QString &o) { return e.GetParameterData(o); });
    map["GetMaximumInterruption"] = [](CErpCommand &e, const Inputs &) {
        double hours = -7;
        const QString result = e.GetMaximumInterruption(hours);
        return texts(result, {num(hours)});
    };
    map["GetLaborRateTimeUnit"] =
        textOut([](CErpCommand &e, const Inputs &, QString &o) { return e.GetLaborRateTimeUnit(o); });

    // Capacity, overtime, progress and efficiency figures.
    map["GetActualCapacity"] = textOut(
        [](CErpCommand &e, const Inputs &i, QString &o) { return e.GetActualCapacity(i.first, i.from, i.to, o); });
    map["GetActualCapacityPerWeek"] = textOut([](CErpCommand &e, const Inputs &i, QString &o) {
        return e.GetActualCapacityPerWeek(i.first, i.from, i.to, QStringLiteral("WK"), o);
    });
    map["GetActualWeeks"] =
        textOut([](CErpCommand &e, const Inputs &i, QString &o) { return e.GetActualWeeks(i.from, i.to, o); });
    map["GetStartOfFirstWeek"] = [](CErpCommand &e, const Inputs &i) {
        qint32 first = -7, second = -7;
        const QString result = e.GetStartOfFirstWeek(i.from, i.to, first, second);
        return texts(result, {num(first), num(second)});
    };
    // The variables start at 46 and 2023 instead of -7. The time passed is the same as the start
    // in Inputs, which lies in ISO week 46 of 2023.
    map["GetWeekNumbers"] = [](CErpCommand &e, const Inputs &) {
        qint32 first = 46, second = 2023;
        const QString result = e.GetWeekNumbers(1700000000, first, second);
        return texts(result, {num(first), num(second)});
    };
    // The first argument holds the numbers of both employees in one text, joined by a caret.
    map["GetCumulativeOrderDurationByWeek"] = [](CErpCommand &e, const Inputs &i) {
        double first = -7, second = -7;
        const QString result = e.GetCumulativeOrderDurationByWeek(QStringLiteral("E01^E02"), QStringLiteral("CFG-7"),
                                                                  i.from, i.to, first, second);
        return texts(result, {num(first), num(second)});
    };
    map["GetCumulativePlansDurationByWeek"] = [](CErpCommand &e, const Inputs &i) {
        double first = -7, second = -7;
        const QString result = e.GetCumulativePlansDurationByWeek(QStringLiteral("CFG-7"), i.from, i.to, first, second);
        return texts(result, {num(first), num(second)});
    };
    map["GetOvertimeActualTime"] = [](CErpCommand &e, const Inputs &i) {
        double first = -7, second = -7, third = -7;
        const QString result = e.GetOvertimeActualTime(i.first, i.from, i.to, first, second, third);
        return texts(result, {num(first), num(second), num(third)});
    };
    // Both start values are exact in binary and short in decimal, so num() writes them back as
    // "1.5" and "0.25" if the method leaves them alone.
    map["GetActivityProgress"] = [](CErpCommand &e, const Inputs &i) {
        double first = 1.5, second = 0.25;
        const QString result = e.GetActivityProgress(i.activity, first, second);
        return texts(result, {num(first), num(second)});
    };
    map["GetEfficiencyFactorForServiceOrder"] = [](CErpCommand &e, const Inputs &i) {
        qint32 recommended = -7, assigned = -7;
        const QString result = e.GetEfficiencyFactorForServiceOrder(i.order, recommended, assigned);
        return texts(result, {num(recommended), num(assigned)});
    };
    map["GetEfficiencyFactorForServiceActivity"] = [](CErpCommand &e, const Inputs &i) {
        qint32 recommended = -7, assigned = -7;
        const QString result = e.GetEfficiencyFactorForServiceActivity(i.activity, recommended, assigned);
        return texts(result, {num(recommended), num(assigned)});
    };
    return map;
}

} // namespace

// Runs each row with its own client and command, compares what was sent and read, and in the end
// checks that no builder was left without a row.
TEST(ErpCallGoldenTable, EveryBuilderSendsItsCallTextAndReadsItsOutputs)
{
    const QList<GoldenCall> table = loadGoldenTable();
    const QMap<QString, Builder> all = builders();
    // A table that could not be read would otherwise let the loop pass without a single check.
    ASSERT_FALSE(table.isEmpty());

    QStringList covered;
    for (const GoldenCall &row : table) {
        // The failures below compare plain texts; this adds the name of the row they belong to.
        SCOPED_TRACE(row.builder.toStdString());
        // Fatal, because looking up a missing name in the constant map gives an empty function,
        // and calling that throws.
        ASSERT_TRUE(all.contains(row.builder));
        covered << row.builder;

        // A new client for each row, so the call count starts at zero. It is declared before the
        // command that works on it and is therefore destroyed after it.
        FakeErpClient client;
        // Without a reply the client answers with the expected call itself, and the outputs are
        // then read from the arguments as they were sent.
        client.argumentText = row.reply.isEmpty() ? row.call : row.reply;
        client.returnValue = row.value;
        CErpCommand erp(std::make_unique<FakeErpConnector>(client));
        // The company is part of the call texts, so the rows depend on this number.
        erp.SetCompany(500);

        const Outcome outcome = all[row.builder](erp, Inputs());

        // Fatal, because the next lines index the first call. It also shows that the builder sent
        // its text once, without a retry.
        ASSERT_EQ(client.calls.size(), 1);
        EXPECT_EQ(client.calls[0].library.toStdString(), "otsintdll400021");
        EXPECT_EQ(client.calls[0].callText.toStdString(), row.call.toStdString());
        EXPECT_EQ(outcome.result.toStdString(), row.value.toStdString());
        // Checked apart from the comparison below, because joining no outputs and joining one
        // empty output both give an empty text.
        if (row.outputs.isEmpty()) {
            EXPECT_TRUE(outcome.outputs.isEmpty());
        } else {
            // One comparison covers the number, order and content of the outputs: -7 and 0 are
            // compared as "-7|0".
            EXPECT_EQ(outcome.outputs.join(u'|').toStdString(), row.outputs.join(u'|').toStdString());
        }
    }
    // Not fatal, so one run lists each builder that lacks a row.
    for (const QString &name : all.keys())
        EXPECT_TRUE(covered.contains(name)) << "no golden row for " << name.toStdString();
}
