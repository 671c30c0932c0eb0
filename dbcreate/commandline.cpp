/*
 * Joins the program's arguments into one text and cuts it at commas into fields found by position
 * alone.
 */
#include "dbcreate/commandline.h"

namespace dbcreate {

namespace {

constexpr int kFieldsAccepted = 9;

} // namespace

QString CommandLineText(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

CommandLineFields SplitCommandLine(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    const auto field = [&fields](int number) {
        return number <= fields.size() ? fields.at(number - 1).trimmed() : QString();
    };
    CommandLineFields result;
    result.serverName = field(1);
    result.userName = field(2);
    result.passwordSlot = field(3);
    result.databaseName = field(4);
    result.sqlScript = field(5);
    result.dsnName = field(6);
    // Index 9 is the tenth field. These are not trimmed, so a single blank there sets the flag,
    // while a trailing comma that leaves it empty does not.
    for (qsizetype i = kFieldsAccepted; i < fields.size(); ++i)
        result.tooManyFields = result.tooManyFields || !fields.at(i).isEmpty();
    return result;
}

} // namespace dbcreate
