// One planning board of the assistant race test, as a process of its own: the board that applies
// the planning assistant's results, or the board whose dispatcher sets and removes appointments.
// Both work on the same orders, over the same ERP store (each through an ERP client program of
// its own) and the same planning database.
//
//   vtx_board_rounds assistant|appointments ROUNDS STORE CLIENT LOGFOLDER ORDERS ENGINEERS FIRSTSTART
//
// ORDERS and ENGINEERS are comma lists; FIRSTSTART (seconds since 1970) is the earliest start
// the assistant plans. On stdin: the planning database's connection string, then, after the
// program wrote "ready", any line to start. Round r works on order r modulo the order count.
//
// The assistant places the order (as the assistant engine does, through the ERP's planning
// function on the store) on the next engineer at the next time, then the board takes its
// result. The other board sets the appointment when its chart shows none and removes it
// otherwise. What one board changes, only that board changes: so before each of its rounds,
// and after it, the planning database must hold what the ERP holds for those fields. Each round
// writes "applied" or "refused" (the ERP did not take it), or "unsure" when one of the board's
// ERP calls failed (the order is not checked until a round on it runs through), and
// "lost ORNO WHAT" for every value found written over.

#include "assistant/erpplanner.h"
#include "erp/store.h"
#include "erp/tables.h"
#include "platform/odbc/connection.h"
#include "platform/remote/keyfile.h"
#include "tests/vuvidovur/links/clientprocesses.h"
#include "vuvidovur/actions/planningactions.h"
#include "vuvidovur/board/viewtypes.h"
#include "vuvidovur/links/remoteerpclient.h"
#include "vuvidovur/records/conversions.h"

#include <QApplication>
#include <QSet>
#include <QTextStream>

#include <iostream>
#include <optional>
#include <string>

using namespace vuvidovur;
using namespace vuvidovur::records;

namespace {

// Nobody sits at this board: no question, message or progress window.
struct NobodyAtTheBoard : actions::ActionUi
{
    bool Ask(const QString &, Severity) override { return true; }
    void Tell(const QString &, Severity) override { }
    void ShowWaitCursor(bool) override { }
    void OpenProgress(const QString &) override { }
    void StepProgress(const QString &) override { }
    void CloseProgress() override { }
};

// The ERP client as this board reaches it, counting the calls the ERP did not carry out (a
// store busy with the other board's call): after one, the board cannot know what the ERP holds,
// and its planning database may lag behind until it reads the order again.
class CountingApplication : public links::ErpApplication
{
public:
    CountingApplication(std::unique_ptr<links::ErpApplication> inner, int &failed)
        : m_inner(std::move(inner))
        , m_failed(failed)
    {
    }
    qint32 CallTimeout() override { return m_inner->CallTimeout(); }
    void SetCallTimeout(qint32 milliseconds) override { m_inner->SetCallTimeout(milliseconds); }
    qint32 CallStatus() override { return m_inner->CallStatus(); }
    QString ReturnValue() override { return m_inner->ReturnValue(); }
    QString ArgumentText() override { return m_inner->ArgumentText(); }
    void EndSession() override { m_inner->EndSession(); }
    qint32 RunFunction(const QString &library, const QString &callText) override
    {
        const qint32 status = m_inner->RunFunction(library, callText);
        if (status != 0)
            ++m_failed;
        return status;
    }

private:
    std::unique_ptr<links::ErpApplication> m_inner;
    int &m_failed;
};

class CountingConnector : public links::ErpConnector
{
public:
    explicit CountingConnector(int &failed) : m_failed(failed) { }
    int Connect(const QString &progId, std::unique_ptr<links::ErpApplication> &application) override
    {
        const int result = m_remote.Connect(progId, application);
        if (result == Connected)
            application = std::make_unique<CountingApplication>(std::move(application), m_failed);
        return result;
    }

private:
    links::RemoteErpConnector m_remote;
    int &m_failed;
};

struct Arguments
{
    QString role;
    int rounds = 0;
    QString store;
    QString client;
    QString logFolder;
    QStringList orders;
    QStringList engineers;
    qint64 firstStart = 0;
};

class Board
{
public:
    explicit Board(const Arguments &arguments)
        : m_arguments(arguments)
        , m_doc(std::make_unique<CountingConnector>(m_failedCalls), database::ErrorLog(arguments.logFolder))
        , m_actions(m_doc, m_nobody, m_busy)
    {
    }

    bool Open(const QString &connectionString)
    {
        m_doc.m_db.AttachConnection(odbc::Connection::openConnectionString(connectionString));
        m_doc.m_db.SetDbType(database::SqlDialect::SqlServer);
        int company = 0;
        if (!m_doc.m_db.ChangeSettingsForDatabase(QString()) || !m_doc.m_db.GetCompany(company))
            return false;
        m_doc.m_erp.SetCompany(company);
        return m_doc.m_erp.Connect(QString()) == links::ErpConnector::Connected;
    }

    int Run()
    {
        if (m_arguments.role == QLatin1String("assistant"))
            return RunRounds([this](const QString &orno) { return PlaceWithAssistant(orno); },
                             [this](const QString &orno) { CheckPlan(orno); });
        if (m_arguments.role == QLatin1String("appointments")) {
            for (const QString &orno : m_arguments.orders)
                m_doc.m_ganttOrders.Add(Stored(orno));
            return RunRounds([this](const QString &orno) { return ToggleAppointment(orno); },
                             [this](const QString &orno) { CheckAppointment(orno); });
        }
        return 2;
    }

private:
    template<typename Act, typename Check>
    int RunRounds(Act &&act, Check &&check)
    {
        for (int round = 0; round < m_arguments.rounds; ++round) {
            const QString orno = m_arguments.orders[round % m_arguments.orders.size()];
            if (!m_unsure.contains(orno))
                check(orno);
            const int failedBefore = m_failedCalls;
            const bool applied = act(orno);
            if (m_failedCalls != failedBefore) {
                // Checked again after the next round on the order that runs through.
                m_unsure.insert(orno);
                m_out << "unsure\n";
                continue;
            }
            m_unsure.remove(orno);
            m_out << (applied ? "applied\n" : "refused\n");
            check(orno);
        }
        m_out.flush();
        return 0;
    }

    ServiceOrderRec Stored(const QString &orno)
    {
        ServiceOrderRec order;
        order.orno = orno;
        m_doc.m_db.GetOrder(order);
        return order;
    }

    void Lost(const QString &orno, const QString &what) { m_out << "lost " << orno << ' ' << what << '\n'; }

    // The assistant engine's part: the order goes to the engineer after its present one.
    bool PlaceWithAssistant(const QString &orno)
    {
        const std::vector<erp::Row> rows =
            m_store.select(erp::table::orders(), QStringLiteral("orno = ?"), {orno});
        if (rows.empty())
            return false;
        assistant::WorkItem item;
        item.order = orno;
        item.status = rows.front().integer(QStringLiteral("osta"));
        item.engineer = rows.front().text(QStringLiteral("emno"));
        const QStringList &engineers = m_arguments.engineers;
        const qint64 start = m_arguments.firstStart + (m_placed++ % 16) * 1800;
        const assistant::Placement placement{engineers[(engineers.indexOf(item.engineer) + 1) % engineers.size()],
                                             {start, start + 3600}};
        if (!m_planner.plan(item, placement).isEmpty())
            return false;
        return m_actions.TakeAssistantOrder(orno).has_value();
    }

    // The ERP's order as it is now.
    std::optional<erp::Row> InErp(const QString &orno)
    {
        std::vector<erp::Row> rows = m_store.select(erp::table::orders(), QStringLiteral("orno = ?"), {orno});
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    // Only this board changes the order's engineer and planned times: between its rounds the
    // planning database holds what the ERP holds.
    void CheckPlan(const QString &orno)
    {
        const std::optional<erp::Row> erp = InErp(orno);
        const ServiceOrderRec order = Stored(orno);
        if (!erp)
            return;
        if (order.emno != erp->text(QStringLiteral("emno")))
            Lost(orno, QStringLiteral("engineer %1 instead of %2").arg(order.emno, erp->text(QStringLiteral("emno"))));
        if (OleDateToTime(order.pstm) != erp->moment(QStringLiteral("pstm"))
            || OleDateToTime(order.pftm) != erp->moment(QStringLiteral("pftm")))
            Lost(orno, QStringLiteral("planned times"));
    }

    // The dispatcher's part: the chart's bar of the order, as this board shows it.
    bool ToggleAppointment(const QString &orno)
    {
        actions::Selection bar;
        bar.viewType = board::kViewOrdersByEngineer;
        bar.order.orno = orno;
        ServiceOrderRec shown = bar.order;
        m_doc.m_ganttOrders.Find(shown);
        const bool set = shown.appo == 0;
        if (m_actions.Appointment(bar, set).outcome != actions::Outcome::Done)
            return false;
        return true;
    }

    // Only this board changes the appointment.
    void CheckAppointment(const QString &orno)
    {
        const std::optional<erp::Row> erp = InErp(orno);
        if (erp && Stored(orno).appo != erp->integer(QStringLiteral("appo")))
            Lost(orno, QStringLiteral("appointment"));
    }

    const Arguments &m_arguments;
    int m_failedCalls = 0;
    QSet<QString> m_unsure; // orders whose last round met an ERP call that failed
    NobodyAtTheBoard m_nobody;
    int m_busy = 0;
    database::CVuvidovurDoc m_doc;
    actions::PlanningActions m_actions;
    erp::Store m_store{m_arguments.store};
    assistant::ErpPlanner m_planner{m_arguments.store};
    int m_placed = 0;
    QTextStream m_out{stdout};
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList given = QApplication::arguments();
    if (given.size() != 9) {
        std::cerr << "usage: vtx_board_rounds assistant|appointments ROUNDS STORE CLIENT LOGFOLDER ORDERS ENGINEERS "
                     "FIRSTSTART\n";
        return 2;
    }
    Arguments arguments;
    arguments.role = given[1];
    arguments.rounds = given[2].toInt();
    arguments.store = given[3];
    arguments.client = given[4];
    arguments.logFolder = given[5];
    arguments.orders = given[6].split(u',');
    arguments.engineers = given[7].split(u',');
    arguments.firstStart = given[8].toLongLong();

    // The ERP client program serves this board alone, under this process's config folder.
    remote::loadOrCreateKey(remote::defaultKeyFile());
    clientprocesses::registerClient(arguments.client,
                                    {QStringLiteral("--store"), arguments.store, QStringLiteral("--test-mode"),
                                     QStringLiteral("--exit-when-unused")});

    std::string connectionString;
    std::getline(std::cin, connectionString);
    Board board(arguments);
    if (!board.Open(QString::fromStdString(connectionString))) {
        std::cerr << "the board cannot open the planning database or reach the ERP client\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    const int result = board.Run();
    clientprocesses::killAll(arguments.client);
    return result;
}
