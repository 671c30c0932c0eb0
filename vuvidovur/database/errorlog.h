#pragma once

#include <QString>

namespace vuvidovur::database {

// The planning board's error log: one line per caught database error, appended to
// "errlog.txt". The file is opened and closed for every line so that nothing stays open
// between errors; a file that can be neither opened nor created drops the line silently.
class ErrorLog
{
public:
    static constexpr const char *FileName = "errlog.txt";

    // The log in the given folder; an empty folder means the current directory.
    explicit ErrorLog(QString folder = {});

    QString filePath() const;

    // Appends "<local short date and time> <tag>: <text>" and a line break; line breaks
    // inside the text become blanks, so that every error stays one line.
    void Append(const QString &tag, const QString &text) const;

private:
    QString m_folder;
};

} // namespace vuvidovur::database
