// The start of Dbmint: silent mode when the command line names a server, else the window.
//
//     Dbmint SERVER,USER,PASSWORD-SLOT,DATABASE,SCRIPT,DSN
//
// The password never stands on the command line: field 3 is empty (no password) or "-", and
// the password then comes as one line on standard input.

#include "dbcreate/clsdbcreate.h"
#include "dbcreate/commandline.h"
#include "dbcreate/formrunner.h"
#include "dbcreate/frmmain.h"
#include "dbcreate/messageboxes.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace dbcreate {

namespace {

// kExitFailed means that DbmintAndDSN ran and returned false; kExitRefused is returned before it
// is called.
enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitRefused = 2 };

// Reads argv directly because the arguments decide which application object is made, so none
// exists yet.
QStringList ArgumentsAfterProgram(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// One line of standard input, without its line break; typed unseen on a terminal.
std::optional<QString> ReadPasswordLine()
{
    termios saved{};
    // With a pipe or file as input there is no prompt and no terminal setting is touched.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs("Password: ", stderr);
        termios unseen = saved;
        unseen.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards whatever was typed before the prompt.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &unseen);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        // Restored before the result is looked at, so echo comes back even when no line arrived.
        // The line break makes up for the user's unechoed Enter.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // getline fails only if nothing could be read: a last line without a line break still counts,
    // and an empty line is an empty password, not a missing one.
    if (!read)
        return std::nullopt;
    // getline removes just the '\n', so a line ending in "\r\n" would leave '\r' as part of the
    // password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line);
}

int RunSilently(const CommandLineFields &fields)
{
    StreamMessages report(stderr);
    QString password;
    if (fields.passwordSlot == kPasswordFromStandardInput) {
        const auto line = ReadPasswordLine();
        if (!line) {
            report.Show(MessageIcon::None, kToolTitle, QStringLiteral("No password arrived on standard input."));
            return kExitRefused;
        }
        password = *line;
    } else if (!fields.passwordSlot.isEmpty()) {
        report.Show(MessageIcon::None, kToolTitle,
                    QStringLiteral("Field 3 of the command line never holds the password: leave it empty, or give "
                                   "'-' and pass the password as one line on standard input. Nothing was done."));
        return kExitRefused;
    }
    DbCreateRequest request;
    request.ServerName = fields.serverName;
    request.UserName = fields.userName;
    request.PassWord = password;
    request.DatabaseName = fields.databaseName;
    request.SqlScript = fields.sqlScript;
    request.DSNName = fields.dsnName;
    // Silent mode always asks for both steps; the window leaves each to its check box.
    request.CreateDb = true;
    request.CreateDsn = true;
    return clsDbCreate(report, clsDbCreate::InstalledTools()).DbmintAndDSN(request) ? kExitDone : kExitFailed;
}

int Main(int argc, char *argv[])
{
    const CommandLineFields fields = SplitCommandLine(CommandLineText(ArgumentsAfterProgram(argc, argv)));
    if (fields.tooManyFields) {
        std::fputs("Dbmint: the command line holds more than nine fields. Nothing was done.\n", stderr);
        return kExitRefused;
    }
    if (IsSilent(fields)) {
        // A QCoreApplication needs no display, so silent mode also works where no window could
        // open.
        QCoreApplication application(argc, argv);
        return RunSilently(fields);
    }
    QApplication application(argc, argv);
    frmMain window;
    // Declared after the window it refers to, so it is destroyed first.
    FormRunner runner(window, clsDbCreate::InstalledTools());
    window.show();
    return QApplication::exec();
}

} // namespace

} // namespace dbcreate

int main(int argc, char *argv[])
{
    return dbcreate::Main(argc, argv);
}
