#pragma once

#include <QString>

namespace datacopy {

// The logs of a data-copy run. Each record is written by one open, append and close, so
// that runs side by side do not mix their lines. Dates and times are local, in the
// system's short formats. No record ever holds the password.

// VTXDBSynclog.txt: runs that could not start or broke off. A blank directory means the
// working directory. False when the file cannot be written.
bool WriteFailureLog(const QString &directory, int number, const QString &description);

// VTXevtLG.txt in the log directory and the system log: one entry per failed copy.
void WriteEventLogError(const QString &logDirectory, const QString &database, const QString &tableCode,
                        const QString &description);

// <table code>.log: the table's copy counts and failures. Fields are comma-separated;
// texts between double quotes, numbers bare; lines end with CR LF.
class TableLog
{
public:
    TableLog() = default;
    TableLog(const QString &logDirectory, const QString &tableCode);

    const QString &path() const { return m_path; }
    // A failure: the date line once per run, then (source, number, description) of a
    // database error or (source, description) of any other.
    void LogError(const QString &source, const QString &description, const int *databaseNumber = nullptr);
    void LogCopyCounts(const QString &tableCode, qint32 inserted, qint32 updated, qint32 deleted);
    // A note on what the run did besides copying: a date line, then the text.
    void LogNote(const QString &text);

private:
    void Append(const QString &lines);

    QString m_path;
    bool m_headerWritten = false;
};

QString Quoted(const QString &text);
QString DateTimeRecord(); // "Date-Time :" date " : " time

} // namespace datacopy
