// The ERP command object against an application object inside the test process: what
// a call sends, what it reads back, and what happens when a call cannot run.

#include "fakeerpclient.h"
#include "vuvidovur/links/erpcommand.h"

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::links;

namespace {

// Runs the command against a client in the same process, whose answers and failures a test sets
// through plain fields. The company is 500, so it comes first in the argument texts used here.
class ErpCommandTest : public ::testing::Test
{
protected:
    // The connector works on the client of the fixture, so a test can change it after this point
    // and the command sees the change.
    ErpCommandTest() : erp(std::make_unique<FakeErpConnector>(client))
    {
        erp.SetCompany(500);
        erp.SetMessageHook([this](const QString &text) { messages << text; });
        order.orno = QStringLiteral("SO1");
        order.osta = 10;
        activity.orno = QStringLiteral("SO1");
        activity.acln = 20;
        activity.asln = 3;
        engineer.emno = QStringLiteral("E01");
    }

    // A null text when nothing was sent, so a comparison fails cleanly instead of indexing an
    // empty list.
    QString lastCallText() const { return client.calls.isEmpty() ? QString() : client.calls.last().callText; }

    // Has to stay before the command: members are built in this order, and the constructor passes
    // the client on to the command's connector.
    FakeErpClient client;
    CErpCommand erp;
    QStringList messages;
    ServiceOrderRec order;
    ActivityRec activity;
    EmployeeRec engineer;
};

} // namespace

TEST_F(ErpCommandTest, DoublesDoubleQuotesInTextArguments)
{
    order.orno = QStringLiteral("SO \"A\"");
    // Only the arguments matter in an answer, so the function name can be just "f". The last one
    // reads back as: back "quoted".
    client.argumentText = QStringLiteral("f(500,\"SO \"\"A\"\"\", \"back \"\"quoted\"\"\")");
    QString data;
    erp.GetFullOrderDetails(order, data);
    // The three quotes after the A are the doubled quote of the text and the one that closes the
    // argument. The 99 blanks after it are the room for the output.
    EXPECT_EQ(lastCallText(), QStringLiteral("tsintdll400021.Get.Full.Order.Details(500,\"SO \"\"A\"\"\", \"")
                                  + QString(99, u' ') + QStringLiteral("\")"));
    EXPECT_EQ(data, QStringLiteral("back \"quoted\""));
}

TEST_F(ErpCommandTest, RefusesTextsHoldingARecordSeparatorOrInvalidUnicode)
{
    // A good call first, so that stale results would show.
    client.argumentText = QStringLiteral("f(500,\"SO1\",10, \"E01\",\"E02\",1,2,0, \"old order\", \"old message\")");
    client.returnValue = QStringLiteral("0");
    QString orderData, message;
    erp.RescheduleOrder(order, engineer, engineer, 1, 2, 0, orderData, message);
    ASSERT_EQ(orderData, QStringLiteral("old order"));

    // The first two are control characters. The others are the first and the last surrogate, which
    // stand alone here and so form no valid UTF-16 text.
    for (const QChar separator : {QChar(1), QChar(2), QChar(0xd800), QChar(0xdfff)}) {
        // A copy, so that each round spoils only its own number and the order of the fixture stays
        // good.
        ServiceOrderRec bad = order;
        bad.orno = QStringLiteral("SO") + separator + QStringLiteral("1");
        // Filled beforehand to show that a refused call leaves a text output as the caller had it,
        // neither cleared nor overwritten with the old order.
        QString newData = QStringLiteral("caller's"), newMessage;
        const QString result = erp.RescheduleOrder(bad, engineer, engineer, 1, 2, 0, newData, newMessage);
        // The one call is the good one from the start of the test.
        EXPECT_EQ(client.calls.size(), 1) << "a refused call is not sent";
        EXPECT_NE(TextToLong(result), 0);
        EXPECT_EQ(result, CErpCommand::kNotRunReturnValue);
        EXPECT_EQ(newData, QStringLiteral("caller's"));
        EXPECT_TRUE(newMessage.isEmpty());
        // The return text of the good call is cleared, although nothing was sent in its place.
        EXPECT_TRUE(erp.GetReturnText().isEmpty());
    }
}

TEST_F(ErpCommandTest, ACallAfterAFailedConnectHandsBackNothingOfThePreviousCall)
{
    client.argumentText = QStringLiteral("f(500,\"SO1\", 20,3,10,\"E01\",\"E01\",1,2, \"old activity\", \"old\")");
    client.returnValue = QStringLiteral("0");
    QString data, message;
    ASSERT_EQ(erp.RescheduleActivity(activity, engineer, engineer, 1, 2, data, message), QStringLiteral("0"));

    // The client goes away and cannot be started again.
    client.liveObjectDead = true;
    // With the live object dead and connecting refused, the command can neither use its client nor
    // get a new one.
    client.connectResult = ErpConnector::NotAvailable;
    QString newData, newMessage;
    const QString result = erp.RescheduleActivity(activity, engineer, engineer, 1, 2, newData, newMessage);
    EXPECT_EQ(result, CErpCommand::kNotRunReturnValue);
    EXPECT_NE(TextToLong(result), 0);
    // The value must not read as 10 either, so that a caller who tests for that number does not
    // take the failure for it.
    EXPECT_NE(TextToLong(result), 10);
    EXPECT_TRUE(newData.isEmpty());
    EXPECT_TRUE(newMessage.isEmpty());
    EXPECT_EQ(erp.GetStatus(), CErpSession::kStatusNotRun);
    EXPECT_TRUE(erp.GetReturnText().isEmpty());
    EXPECT_TRUE(erp.GetReturnValue().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << "a failed connect shows nothing";

    // Numeric outputs behave differently from text ones when a call does not run: they are set to
    // 0 and do not keep the 9 given here.
    qint32 recommended = 9, assigned = 9;
    erp.GetEfficiencyFactorForServiceOrder(order, recommended, assigned);
    EXPECT_EQ(recommended, 0);
    EXPECT_EQ(assigned, 0);
}

TEST_F(ErpCommandTest, ACallTheClientCouldNotCarryOutIsNoSuccessAndHasNoOutputs)
{
    // A busy store or a time-out: the client reports a status other than 0. An empty return
    // value would read as 0 and the blank output buffers as a record that changes nothing.
    for (const qint32 status : {-5, CErpSession::kStatusTimedOut}) {
        SCOPED_TRACE(status);
        // Both fields are set, so the failure shows whether the command looks at the status of the
        // client or of the call.
        client.status = status;
        client.callStatus = status;
        client.returnValue = QString();
        // The answer has a text where the output belongs. It must not reach the caller, because
        // the call failed.
        client.argumentText = QStringLiteral("f(500,\"SO1\", \"partly written\")");
        QString data = QStringLiteral("caller's");
        EXPECT_EQ(erp.GetFullOrderDetails(order, data), CErpCommand::kNotRunReturnValue);
        EXPECT_EQ(data, QStringLiteral("caller's"));
        // A call without outputs has only its return value to tell of the failure.
        EXPECT_EQ(erp.SetAppointment(order, 0, order.osta, 1), CErpCommand::kNotRunReturnValue);
        EXPECT_FALSE(erp.LastCallSucceeded());
        qint32 recommended = 9, assigned = 9;
        erp.GetEfficiencyFactorForServiceOrder(order, recommended, assigned);
        EXPECT_EQ(recommended, 0);
        EXPECT_EQ(assigned, 0);
    }
    // The same command goes on to a good call, which shows that the failure is not kept.
    client.status = 0;
    client.callStatus = 0;
    client.returnValue = QStringLiteral("0");
    EXPECT_EQ(erp.SetAppointment(order, 0, order.osta, 1), QStringLiteral("0"));
    EXPECT_TRUE(erp.LastCallSucceeded());
}

TEST_F(ErpCommandTest, AMissingNumericOutputIsZeroNotTheOneBeforeIt)
{
    // The function answers only the first of its two outputs.
    client.argumentText = QStringLiteral("tsintdll400021.get.efficiency.factor.for.service.order(500,\"SO1\",4)");
    qint32 recommended = -1, assigned = -1;
    erp.GetEfficiencyFactorForServiceOrder(order, recommended, assigned);
    // The 4 stands at position 2, counting from 0, and is the first output. Position 3 is absent,
    // so the second becomes 0 and not 4 or the old -1.
    EXPECT_EQ(recommended, 4);
    EXPECT_EQ(assigned, 0);

    // Four arguments, positions 0 to 3, are fewer than this call sends before its outputs. The
    // 12.5 must not be taken for an output only because it comes last.
    client.argumentText = QStringLiteral("f(500,1,2,\"12.5   \")");
    double orderHours = -1, otherHours = -1;
    erp.GetCumulativeOrderDurationByWeek(QStringLiteral("A"), QStringLiteral("B"), 1, 2, orderHours, otherHours);
    EXPECT_EQ(orderHours, 0.0);
    EXPECT_EQ(otherHours, 0.0);
}

TEST_F(ErpCommandTest, ReturnTokensAnswerByPosition)
{
    client.argumentText = QStringLiteral("f(500,\"a\",\"b\")");
    // Called only to load the argument text into the command; the tokens are then read from that.
    erp.ShowOrders(order);
    QString out = QStringLiteral("unchanged");
    // Position 0 is the company. Texts come back without their quotes, as the "b" below shows.
    EXPECT_EQ(erp.GetReturnToken(0, out), 0);
    EXPECT_EQ(out, QStringLiteral("500"));
    EXPECT_EQ(erp.GetReturnToken(2, out), 0);
    EXPECT_EQ(out, QStringLiteral("b"));
    out = QStringLiteral("unchanged");
    // Position 3 is one past the end of three arguments. It gives the same code as a negative
    // position, and the output stays as it was.
    EXPECT_EQ(erp.GetReturnToken(3, out), 2);
    EXPECT_EQ(erp.GetReturnToken(-1, out), 2);
    EXPECT_EQ(out, QStringLiteral("unchanged"));

    client.argumentText = QStringLiteral("f(500,\"open");
    erp.ShowOrders(order);
    // The first argument is complete, yet an unclosed quote further on makes even position 0 fail,
    // with a code of its own.
    EXPECT_EQ(erp.GetReturnToken(0, out), 1);

    client.argumentText = QStringLiteral("no delimiter");
    erp.ShowOrders(order);
    // A text without a parenthesis has no arguments, so it gives the code for a missing position
    // and not the one for an open quote.
    EXPECT_EQ(erp.GetReturnToken(0, out), 2);
    EXPECT_EQ(out, QStringLiteral("unchanged"));
}

// These overloads return the record itself and not the return value "0", so a caller cannot tell
// from a return value that the call failed. An empty text is the sign of that, as the last check
// shows.
TEST_F(ErpCommandTest, RecordReadersWithoutOutputArgumentReturnTheRecordText)
{
    client.argumentText = QStringLiteral("f(500,\"SO1\", \"the order\")");
    client.returnValue = QStringLiteral("0");
    EXPECT_EQ(erp.GetFullOrderDetails(order), QStringLiteral("the order"));
    EXPECT_EQ(erp.GetAllActivitiesDetails(order), QStringLiteral("the order"));
    EXPECT_EQ(erp.GetAllAssignmentsDetails(order), QStringLiteral("the order"));
    EXPECT_EQ(erp.GetAllEngineerDetails(order), QStringLiteral("the order"));

    client.liveObjectDead = true;
    client.connectResult = ErpConnector::NotAvailable;
    EXPECT_TRUE(erp.GetFullOrderDetails(order).isEmpty());
}

TEST_F(ErpCommandTest, EachCallRunsBetweenBusyAndIdle)
{
    QStringList busy;
    // Notes the number of runs so far with each change, which shows where the run falls between
    // busy and idle.
    erp.SetBusyHook([&](bool on) {
        busy << QStringLiteral("%1 after %2 runs").arg(on ? "busy" : "idle").arg(client.calls.size());
    });
    erp.ShowOrders(order);
    EXPECT_EQ(busy, QStringList({"busy after 0 runs", "idle after 1 runs"}));

    busy.clear();
    // One run came before, so the failed run and its retry bring the count to 3. There is a single
    // busy and a single idle around both.
    client.failingRuns = 5; // the run and its retry fail: idle all the same
    erp.ShowOrders(order);
    EXPECT_EQ(busy, QStringList({"busy after 1 runs", "idle after 3 runs"}));
}

namespace {
// The Qt message handler is a plain function and cannot capture a list, so it finds the list of
// the test through this pointer.
QStringList *g_warnings = nullptr;
// Keeps only warnings. Messages of other types are dropped while this handler is installed.
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && g_warnings)
        *g_warnings << text;
}
} // namespace

TEST_F(ErpCommandTest, ALostConnectionIsToldThroughTheMessageHookOrElseLogged)
{
    client.failingRuns = 5;
    erp.ShowOrders(order);
    EXPECT_EQ(messages, QStringList({CErpCommand::kLostConnectionText}));

    // A second command on the same client, without a message hook, so that the text has to go to
    // the log.
    CErpCommand withoutHook(std::make_unique<FakeErpConnector>(client));
    QStringList warnings;
    // Set before the handler is installed, so that no warning is missed.
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // Set again, so that the second command does not depend on what the first one left of the
    // count.
    client.failingRuns = 5;
    withoutHook.ShowOrders(order);
    // The old handler is put back before the pointer is cleared and before the check, so the list
    // is not written to once the test ends.
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    EXPECT_EQ(warnings, QStringList({CErpCommand::kLostConnectionText}));
}

// The size counts one place more than the blanks made: 400 gives 399. The calls above send 99
// blanks for an order record, which would be a size of 100.
TEST(ErpCommandBlanks, FillBlanksMakesOneFewerBlankThanItsSize)
{
    EXPECT_EQ(CErpCommand::FillBlanks(400), QString(399, u' '));
    EXPECT_EQ(CErpCommand::FillBlanks(10), QString(9, u' '));
}
