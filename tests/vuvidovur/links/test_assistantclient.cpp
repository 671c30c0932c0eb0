// The board's link to the planning assistant, against the real engine and wizard programs on
// the hand-made fixture of tests/assistant.

#include "vuvidovur/links/assistantclient.h"

#include "tests/assistant/assistantfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace vuvidovur::links;
using assistanttest::at;

namespace {

// Turns the fixture's day and hour into the local date and time the client works with, so that
// requests and expected answers share one clock.
core::OleDateTime oleAt(int day, int hour, int minute = 0)
{
    return core::OleDateTime::fromLocal(QDateTime::fromSecsSinceEpoch(at(day, hour, minute), Qt::LocalTime));
}

} // namespace

TEST(AssistantTexts, SelectionListsResultLinesAndTheWizardCommandLine)
{
    // Each caret starts a code, trailing blanks of a code are dropped, and each code is closed by
    // a semicolon. "^C01^  ^C02" holds the codes C01, blank and C02 and so gives "C01;;C02;",
    // while inner blanks stay, as in "A 1". Text without a caret holds no code and gives an empty
    // list.
    const std::pair<const char *, const char *> lists[] = {
        {"^C01^C02 ", "C01;C02;"},
        {"^C01", "C01;"},
        {"", ""},
        {"   ", ""},
        {"^A 1 ^B", "A 1;B;"},
        // Blank codes are codes too: a selection of only them is no selection of everything.
        {"^", ";"},
        {"^   ", ";"},
        {"^^A", ";A;"},
        {"^C01^", "C01;;"},
        {"^C01^  ^C02", "C01;;C02;"}};
    for (const auto &[selection, list] : lists)
        EXPECT_EQ(MakeSemicolonList(QString::fromLatin1(selection)), QString::fromLatin1(list)) << selection;

    AssistantResultRec rec;
    // The fields are order, line, start, finish and engineer, each closed by a semicolon.
    rec.Parse(QStringLiteral("SO12345678901;10;2030/01/07 10:00:00;2030/01/07 12:30:00;E003;"));
    EXPECT_EQ(rec.m_strOrder, "SO12345678901") << "order numbers are never cut";
    EXPECT_EQ(rec.m_nLine, 10);
    EXPECT_EQ(rec.m_strEngineer, "E003");
    EXPECT_EQ(ParseAssistantMoment(rec.m_strFinish), core::OleDateTime::fromParts(2030, 1, 7, 12, 30, 0));
    // The same record is parsed again, so old values must be overwritten: the line goes from 10 to
    // 0 because "x" is no number, and the empty start is no valid moment.
    rec.Parse(QStringLiteral("SO1;x;;;"));
    EXPECT_EQ(rec.m_nLine, 0);
    EXPECT_FALSE(ParseAssistantMoment(rec.m_strStart).isValid());

    EXPECT_EQ(AssistantClient::WizardProgram(QStringLiteral("/opt/txa")), "/opt/txa/TXAWizard");
    EXPECT_EQ(AssistantClient::WizardProgram(QStringLiteral("/opt/txa/")), "/opt/txa/TXAWizard");
    // The argument begins with a blank, and the server name is added only when one is given.
    EXPECT_EQ(AssistantClient::WizardArgument(kBestEngineerForActivity, QString()), " /SCHTYPE:FBEA");
    EXPECT_EQ(AssistantClient::WizardArgument(kGlobalActivities, QStringLiteral("planhost")),
              " /SCHTYPE:GLOBALA /SERVERNAME:planhost");
    EXPECT_TRUE(AssistantClient::IsThisComputer(QString()));
    EXPECT_TRUE(AssistantClient::IsThisComputer(QStringLiteral("localhost")));
    EXPECT_FALSE(AssistantClient::IsThisComputer(QStringLiteral("planhost.invalid")));
}

class AssistantClientTest : public assistanttest::AssistantProcessTest
{
protected:
    // The order matters: the wizard inherits the environment variable, and the data is seeded and
    // mirrored before the engine starts.
    void SetUp() override
    {
        AssistantProcessTest::SetUp();
        qputenv("TXAWIZARD_TEST_MODE", "1");
        seedHandFixture();
        mirrorIntoPlanningDatabase();
        startEngine();
    }

    // A working setup for one service center. The failure tests copy it and change a single field,
    // so that only this field can cause the failure.
    AssistantSetup setup() const
    {
        AssistantSetup s;
        s.login = planning->login();
        s.password = planning->password();
        s.dataSource = dataSource;
        s.serviceCenters = QStringLiteral("^AMS");
        s.wizardFolder = qEnvironmentVariable("VTX_PROGRAM_DIR");
        return s;
    }
};

TEST_F(AssistantClientTest, EachSingleRequestReadsTheLineThatNamesWhatWasAsked)
{
    struct Case
    {
        AssistantRequest request;
        AssistantAnswer expected;
    };
    const Case cases[] = {
        {{kBestEngineerForActivity, "SO1", 10, {}, oleAt(0, 8)}, {"SO1", 10, "E003", oleAt(0, 10), oleAt(0, 12)}},
        {{kBestEngineerForOrder, "SO3", 0, {}, oleAt(1, 8)}, {"SO3", 0, "E004", oleAt(1, 8), oleAt(1, 9)}},
        {{kBestActivityForEngineer, {}, 0, "E001  ", oleAt(0, 8)}, {"SO1", 10, "E001", oleAt(0, 12), oleAt(0, 14)}},
        {{kBestOrderForEngineer, {}, 0, "E002", oleAt(0, 8)}, {"SO2", 0, "E002", oleAt(1, 8), oleAt(1, 9)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.type);
        // A new client for each case, so no notice can carry over from the one before.
        AssistantClient client(setup());
        const auto answer = client.ScheduleWithAssistant(c.request);
        ASSERT_TRUE(answer) << (client.notice() ? client.notice()->detail.toStdString() : std::string());
        EXPECT_EQ(answer->order, c.expected.order);
        EXPECT_EQ(answer->line, c.expected.line);
        EXPECT_EQ(answer->engineer, c.expected.engineer);
        EXPECT_EQ(answer->start, c.expected.start);
        EXPECT_EQ(answer->finish, c.expected.finish);
        EXPECT_FALSE(client.notice());
    }
}

TEST_F(AssistantClientTest, FailuresLeaveTheMessageForTheUserInterfaceThread)
{
    AssistantSetup missing = setup();
    missing.wizardFolder = home.filePath(QStringLiteral("nowhere"));
    AssistantClient noWizard(missing);
    EXPECT_FALSE(noWizard.ScheduleWithAssistant({kBestEngineerForOrder, "SO3", 0, {}, oleAt(1, 8)}));
    // Stops the test here if there is no notice, since the next line reads through it.
    ASSERT_TRUE(noWizard.notice());
    EXPECT_EQ(noWizard.notice()->id, kMsgWizardNotInstalled);

    // The wizard ran and failed (an unknown order): no answer and no message of the board's own.
    AssistantClient unknown(setup());
    EXPECT_FALSE(unknown.ScheduleWithAssistant({kBestEngineerForOrder, "NOSUCH", 0, {}, oleAt(1, 8)}));
    EXPECT_FALSE(unknown.notice());

    AssistantSetup elsewhere = setup();
    // Names under .invalid are reserved and never resolve, so the engine cannot be reached on any
    // network. The wizard folder is still the working one, which rules out the message about a
    // missing wizard.
    elsewhere.engineMachine = QStringLiteral("planhost.invalid");
    AssistantClient unreachable(elsewhere);
    EXPECT_FALSE(unreachable.RunAssistantWizard(true, kGlobalOrders));
    ASSERT_TRUE(unreachable.notice());
    EXPECT_EQ(unreachable.notice()->id, kMsgCannotConnectEngine);
}

TEST_F(AssistantClientTest, AHangingWizardIsEndedWhenTheWaitIsCancelled)
{
    QDir(home.path()).mkdir(QStringLiteral("hanging"));
    QFile script(home.filePath(QStringLiteral("hanging/TXAWizard")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // With exec the shell becomes the sleep itself, so ending the started process leaves no
    // sleeping child behind.
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AssistantSetup hanging = setup();
    hanging.wizardFolder = home.filePath(QStringLiteral("hanging"));

    // Written by the canceller thread and read by the client through its address, hence atomic,
    // and declared first so that it outlives the client.
    std::atomic<bool> cancelled = false;
    AssistantClient client(hanging, &cancelled);
    std::thread canceller([&] {
        // Half a second gives the script time to start, so the cancel meets a wizard that is
        // already running.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cancelled = true;
    });
    QElapsedTimer clock;
    clock.start();
    // An EXPECT, not an ASSERT: leaving the test here would destroy a thread not yet joined, which
    // ends the whole program.
    EXPECT_FALSE(client.RunAssistantWizard(false, kGlobalOrders));
    canceller.join();
    // Far below the 60 seconds of the script, so passing shows that the wizard was ended and not
    // waited for.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(AssistantClientTest, GlobalScheduleWithTheEngineStepPlansTheQueueInTheErp)
{
    AssistantClient client(setup());
    ASSERT_TRUE(client.RunAssistantWizard(true, kGlobalOrders));
    // A filled "emno" in the ERP order is the sign that the order was planned, so the test checks
    // the stored result and not just the return value.
    for (const char *orno : {"SO1", "SO2", "SO3", "SO5"})
        EXPECT_FALSE(erpStore->find(erp::table::orders(), {QString::fromLatin1(orno)})->text("emno").isEmpty()) << orno;
    EXPECT_TRUE(erpStore->find(erp::table::orders(), {QStringLiteral("SO7")})->text("emno").isEmpty())
        << "outside the selection";
}

// A selection of only the blank service area reaches the engine as that: the fixture's queue
// lies wholly in area A01, so nothing is planned, where no restriction would plan it all.
TEST_F(AssistantClientTest, ABlankAreaSelectionRestrictsTheGlobalScheduleToWorkWithoutAnArea)
{
    AssistantSetup blankArea = setup();
    // One blank code, which becomes the list ";" and not the empty list that would mean no
    // restriction.
    blankArea.serviceAreas = QStringLiteral("^");
    AssistantClient client(blankArea);
    // The return value is left unchecked here; the orders in the ERP store decide the test.
    client.RunAssistantWizard(true, kGlobalOrders);
    for (const char *orno : {"SO1", "SO2", "SO3", "SO5"})
        EXPECT_TRUE(erpStore->find(erp::table::orders(), {QString::fromLatin1(orno)})->text("emno").isEmpty()) << orno;
}
