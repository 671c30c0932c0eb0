// A stand-in for one planning board that changes one field of order O1 or activity O1/10 over
// and over, each time reading the record, changing the field and writing the change on the
// record as read. Started twice by the concurrent-board tests, each with its own connection.
//
//   vtx_board_writer order|activity FIELD COUNT TAG LOGFOLDER
//
// On stdin: the connection string, then, after the program wrote "ready", any line to start:
// two writers that start together overlap from their first change on.
//
// FIELD ordu, tvdu (order) or acdu, prpr (activity): adds 1 each time, reading again and
// redoing the change until it is applied; crit (order) or dsca (activity): sets TAG + the
// attempt's number once per attempt. One line per attempt on stdout:
//   applied <TAB> value read <TAB> value written  |  conflict  |  failed

#include "platform/odbc/connection.h"
#include "vuvidovur/database/vuvidovurdb.h"

#include <QString>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

using Result = CVuvidovurDb::ChangeResult;

// One changeable field of a record: how it reads as text, and the change made to it.
template<typename Rec>
struct Field
{
    std::function<QString(const Rec &)> text;
    std::function<void(Rec &, const QString &tag, int attempt)> change;
    bool counter; // true: the change adds 1 and is redone until applied
};

template<typename Rec, typename Value>
Field<Rec> Counter(Value Rec::*member)
{
    return {[member](const Rec &r) { return QString::number(r.*member); },
            [member](Rec &r, const QString &, int) { r.*member += 1; }, true};
}

template<typename Rec>
Field<Rec> Label(QString Rec::*member)
{
    return {[member](const Rec &r) { return r.*member; },
            [member](Rec &r, const QString &tag, int attempt) { r.*member = tag + QString::number(attempt); }, false};
}

bool Read(CVuvidovurDb &board, ServiceOrderRec &order)
{
    order = ServiceOrderRec();
    order.orno = QStringLiteral("O1");
    return board.GetOrder(order) == 1;
}

bool Read(CVuvidovurDb &board, ActivityRec &activity)
{
    activity = ActivityRec();
    activity.orno = QStringLiteral("O1");
    activity.acln = 10;
    return board.LoadActivity(activity) == 1;
}

template<typename Rec>
int Run(CVuvidovurDb &board, const Field<Rec> &field, int count, const QString &tag)
{
    QTextStream out(stdout);
    for (int attempt = 0; attempt < count; ++attempt) {
        Result result = Result::Failed;
        do {
            Rec read;
            if (!Read(board, read)) {
                out << "failed\n";
                break;
            }
            Rec changed = read;
            field.change(changed, tag, attempt);
            result = board.Update(changed, read);
            if (result == Result::Applied)
                out << "applied\t" << field.text(read) << '\t' << field.text(changed) << '\n';
            else
                out << (result == Result::Failed ? "failed\n" : "conflict\n");
        } while (field.counter && result == Result::ChangedSinceRead);
    }
    out.flush();
    return 0;
}

int Usage()
{
    std::cerr << "usage: vtx_board_writer order|activity FIELD COUNT TAG LOGFOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6)
        return Usage();
    const std::string record = argv[1];
    const std::string field = argv[2];
    const int count = std::stoi(argv[3]);
    const QString tag = QString::fromLocal8Bit(argv[4]);

    std::string connectionString;
    std::getline(std::cin, connectionString);
    CVuvidovurDb board{ErrorLog(QString::fromLocal8Bit(argv[5]))};
    board.AttachConnection(odbc::Connection::openConnectionString(QString::fromStdString(connectionString)));
    board.SetDbType(SqlDialect::SqlServer);
    if (!board.ChangeSettingsForDatabase(QString()))
        return 1;
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);

    if (record == "order") {
        using R = ServiceOrderRec;
        if (field == "ordu")
            return Run(board, Counter(&R::ordu), count, tag);
        if (field == "tvdu")
            return Run(board, Counter(&R::tvdu), count, tag);
        if (field == "crit")
            return Run(board, Label(&R::crit), count, tag);
    } else if (record == "activity") {
        using R = ActivityRec;
        if (field == "acdu")
            return Run(board, Counter(&R::acdu), count, tag);
        if (field == "prpr")
            return Run(board, Counter(&R::prpr), count, tag);
        if (field == "dsca")
            return Run(board, Label(&R::dsca), count, tag);
    }
    return Usage();
}
