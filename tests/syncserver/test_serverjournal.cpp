/*
 * Checks how the server journal keeps its message and alert boxes, moves their history into log
 * files, and tracks table status and live handlers. Entries go through a box into its text; once
 * that text has grown past the limit, the next write appends it to a file in the log directory and
 * starts the box again. The journal shares the logon state with the fixture, so a test can
 * redirect the log between calls, and a manual clock makes the time stamps exact.
 */
#include "syncserver/serverjournal.h"

#include "tests/syncserver/fakes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace syncserver;
using syncserver::testing::ManualClock;

namespace {

// The journal is declared last because it is built from the logon state and asks the clock through
// a lambda each time it needs the time.
class Boxes : public ::testing::Test
{
protected:
    Boxes() { logon.logDirectory = dir.path(); }

    // A log that does not exist reads as empty text, which lets a test check that nothing was
    // written.
    QString ReadLog(const QString &name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    LogonState logon;
    ManualClock clock;
    ServerJournal journal{logon, [this] { return clock(); }};
};

TEST_F(Boxes, NewestEntryStandsOnTop)
{
    journal.MessageBox().Write(QTime(10, 1, 2), QStringLiteral("first"));
    journal.MessageBox().Write(QStringLiteral("10:02:00"), QStringLiteral("second"));
    EXPECT_EQ(journal.MessageBox().Text(), "(10:02:00) second\r\n(10:01:02) first\r\n");
}

TEST_F(Boxes, OverflowMovesTheBoxPast3200CharactersIntoTheLog)
{
    ConsoleBox &box = journal.MessageBox();
    const QString filler(3200 - 6, QLatin1Char('x'));
    box.Write(QStringLiteral("t"), filler); // "(t) " + filler + CRLF = 3200 characters
    ASSERT_EQ(box.Text().size(), 3200);
    // The size is checked before the new entry is added: 3200 is not more than 3200, so "(u) a"
    // and its line end add 7 characters and make 3207.
    box.Write(QStringLiteral("u"), QStringLiteral("a"));
    EXPECT_TRUE(ReadLog(QStringLiteral("MessageBoxLog.txt")).isEmpty()) << "3200 is not yet past the limit";
    ASSERT_EQ(box.Text().size(), 3207);
    const QString overflowing = box.Text();

    // Now 3207 exceeds the limit. The old text goes to the log, the history line opens the fresh
    // box, and the new entry lands on top of it without being part of the logged record.
    box.Write(QStringLiteral("v"), QStringLiteral("b"));
    const QString history = QStringLiteral("(09:00:00) Message Box History Written to Log File: ") + dir.path()
                            + QStringLiteral("/MessageBoxLog.txt\r\n");
    EXPECT_EQ(box.Text(), QStringLiteral("(v) b\r\n") + history);
    const QString expectedLog = QStringLiteral("\"") + QString(46, QLatin1Char('='))
                                + "\"\r\n\"2026-03-02 09:00:00\"\r\n\"" + overflowing + "\"\r\n";
    EXPECT_EQ(ReadLog(QStringLiteral("MessageBoxLog.txt")), expectedLog);

    box.Clean();
    EXPECT_TRUE(box.Text().isEmpty());
    EXPECT_EQ(ReadLog(QStringLiteral("MessageBoxLog.txt")), expectedLog) << "cleaning logs nothing";
}

TEST_F(Boxes, LoggingAnEmptyBoxAppendsAnEmptyRecord)
{
    // Two calls must give two records, which shows that the log is appended to and not
    // overwritten.
    journal.AlertBox().WriteToLog();
    journal.AlertBox().WriteToLog();
    const QString record =
        QStringLiteral("\"") + QString(46, QLatin1Char('=')) + "\"\r\n\"2026-03-02 09:00:00\"\r\n\"\"\r\n";
    EXPECT_EQ(ReadLog(QStringLiteral("AlertBoxLog.txt")), record + record);
}

TEST_F(Boxes, ABlankLogDirectoryBecomesTheWorkingDirectory)
{
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    logon.logDirectory = QStringLiteral("  ");
    journal.MessageBox().WriteToLog();
    EXPECT_EQ(logon.logDirectory, dir.path());
    EXPECT_FALSE(ReadLog(QStringLiteral("MessageBoxLog.txt")).isEmpty());
    QDir::setCurrent(before);
}

TEST_F(Boxes, AnUnwritableLogIsSkippedAndTheBoxStillStartsAgain)
{
    // The parent folder does not exist either, so the log file cannot be opened.
    logon.logDirectory = dir.filePath(QStringLiteral("missing/deeper"));
    ConsoleBox &box = journal.AlertBox();
    // One entry of 3300 characters is already past the limit, so the very next write tries to log.
    box.Write(QStringLiteral("t"), QString(3300, QLatin1Char('y')));
    box.Write(QStringLiteral("u"), QStringLiteral("next"));
    EXPECT_TRUE(
        box.Text().startsWith(QStringLiteral("(u) next\r\n(09:00:00) Alert Box History Written to Log File: ")));
}

TEST_F(Boxes, AlertsAskForTheAlertWindow)
{
    // The spy has to be connected before the alert is written, or it would miss the signal.
    QSignalSpy raised(&journal, &ServerJournal::alertRaised);
    journal.WriteAlert(QTime(8, 0), QStringLiteral("Data copy for table tssoc200 failed."));
    EXPECT_EQ(raised.count(), 1);
    EXPECT_TRUE(journal.AlertBox().Text().startsWith(QStringLiteral("(08:00:00) Data copy")));
}

TEST_F(Boxes, SyncStatusTakesOnlyKnownTablesAndStatuses)
{
    EXPECT_EQ(journal.SyncStatus(12), SyncNone);
    journal.UpdateSyncStatus(12, 1);
    // Status 4 is not accepted, so table 12 keeps the started state from the line before; the
    // later 3 is accepted and reads as failed.
    journal.UpdateSyncStatus(12, 4);
    journal.UpdateSyncStatus(20, 2);
    journal.UpdateSyncStatus(98, 2);
    EXPECT_EQ(journal.SyncStatus(12), SyncStarted);
    journal.UpdateSyncStatus(12, 3);
    EXPECT_EQ(journal.SyncStatus(12), SyncFailed);
}

TEST_F(Boxes, LiveHandlersAreCounted)
{
    journal.HandlerCreated();
    journal.HandlerCreated();
    EXPECT_EQ(journal.LiveHandlers(), 2);
    journal.HandlerReleased();
    journal.HandlerReleased();
    // One release more than there were handlers: the count goes 2, 1, 0 and stays at 0 instead of
    // turning negative.
    journal.HandlerReleased();
    EXPECT_EQ(journal.LiveHandlers(), 0);
}

} // namespace
