// A second planning board as far as its settings go: it connects on its own and loads one
// settings ID as the board's start-up does, then prints every column as "name<TAB>value".
//
//   vtx_settings_reader SETTINGSID     (the connection string on stdin)

#include "platform/odbc/connection.h"
#include "vuvidovur/database/vuvidovurdb.h"

#include <QString>

#include <iostream>
#include <string>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: vtx_settings_reader SETTINGSID\n";
        return 2;
    }
    std::string connectionString;
    std::getline(std::cin, connectionString);
    CVuvidovurDb board;
    board.AttachConnection(odbc::Connection::openConnectionString(QString::fromStdString(connectionString)));
    board.SetDbType(SqlDialect::SqlServer);
    if (!board.ChangeSettingsForDatabase(QString()))
        return 1;
    UserSettingsRec settings;
    if (!board.LoadSettingCodeDetails(QString::fromLocal8Bit(argv[1]), settings))
        return 1;
    for (const auto &column : UserSettingsRec::Columns()) {
        const QString value = std::visit(
            [&](auto member) {
                const auto &field = settings.*member;
                using Value = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Value, QString>)
                    return field;
                else if constexpr (std::is_same_v<Value, core::OleDateTime>)
                    return field.format(QStringLiteral("%Y-%m-%d %H:%M:%S"));
                else
                    return QString::number(field);
            },
            column.member);
        std::cout << column.column << '\t' << value.toStdString() << '\n';
    }
    return 0;
}
