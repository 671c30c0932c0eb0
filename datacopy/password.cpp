#include "datacopy/password.h"

#include "platform/secrets/passwordstore.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace datacopy {

namespace {

std::optional<QString> PromptOnTerminal()
{
    FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return std::nullopt;
    const int fd = fileno(tty);
    termios saved{};
    const bool canHide = tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &hidden);
    }
    std::fputs("Database password: ", tty);
    std::fflush(tty);
    std::string line;
    for (int c = std::fgetc(tty); c != EOF && c != '\n'; c = std::fgetc(tty))
        line.push_back(char(c));
    if (canHide)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputs("\n", tty);
    std::fclose(tty);
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

} // namespace

std::optional<QString> StandalonePassword()
{
    if (std::optional<QString> saved = secrets::PasswordStore(QStringLiteral("VTXDbSync")).read())
        return saved;
    if (!isatty(STDIN_FILENO)) {
        std::string line;
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
            line.push_back(char(c));
        return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    }
    return PromptOnTerminal();
}

} // namespace datacopy
