/*
 * Checks two parts that work through files on disk. The first test drives an alert window over the
 * journal's alert box and follows the text into a log file when the window closes. The second
 * writes a store and a directory file naming it, then asks for the company behind a component
 * name. Both keep their files in a temporary folder owned by the test object.
 */
#include "erp/store.h"
#include "syncserver/erpdirectory.h"
#include "syncserver/frmalert.h"
#include "syncserver/serverjournal.h"

#include "tests/fixtures/app/testapplication.h"
#include "tests/syncserver/fakes.h"

#include "platform/odbc/connection.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace syncserver;
using syncserver::testing::CopyStartingParts;

namespace {

class ServerWindows : public ::testing::Test, protected CopyStartingParts
{
protected:
    static void SetUpTestSuite() { vtxtest::EnsureApplication<QApplication>("test_serverwindows"); }

    // This body runs after the journal member is built, so the journal must see the folder through
    // logon when it writes; the first test looks for the log in that folder.
    ServerWindows() { logon.logDirectory = dir.path(); }

    QTemporaryDir dir;
    ServerJournal journal{logon, [this] { return clock(); }};
};

TEST_F(ServerWindows, ClosingTheAlertsLogsTheBoxAndTheNextAlertStartsAfresh)
{
    auto *alerts = new frmAlert(journal.AlertBox());
    alerts->setAttribute(Qt::WA_DeleteOnClose);
    journal.WriteAlert(QTime(8, 0), QStringLiteral("first failure"));
    alerts->show();
    EXPECT_EQ(alerts->txtAlertBox->toPlainText(), "(08:00:00) first failure\n");
    alerts->close();
    QFile log(dir.filePath(QStringLiteral("AlertBoxLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("first failure"));
    EXPECT_TRUE(journal.AlertBox().Text().isEmpty());
}

TEST_F(ServerWindows, TheDirectoryFileNamesTheStoreThatAnswersTheCompany)
{
    const QString store = dir.filePath(QStringLiteral("erp.db"));
    {
        // The block closes the store before the directory lookup opens the same file.
        erp::Store erp(store);
        erp::Row parameters(erp::table::serviceParameters());
        parameters.set(QStringLiteral("comp"), 812);
        erp.insert(parameters);
    }
    const QString file = dir.filePath(QStringLiteral("directory.ini"));
    {
        // QSettings writes the file at the latest in its destructor, hence the block.
        QSettings directory(file, QSettings::IniFormat);
        directory.beginWriteArray(QStringLiteral("Components"));
        directory.setArrayIndex(0);
        directory.setValue(QStringLiteral("Name"), QStringLiteral("cn=erp, o=velm"));
        directory.setValue(QStringLiteral("Store"), store);
        directory.endArray();
    }
    ErpCompanyDirectory directory(file);
    // The blanks around the name must not matter to the lookup.
    EXPECT_EQ(directory.CompanyNumber(QStringLiteral(" cn=erp, o=velm ")), 812);
    EXPECT_THROW(directory.CompanyNumber(QStringLiteral("cn=other, o=velm")), std::runtime_error);
    EXPECT_THROW(ErpCompanyDirectory(dir.filePath(QStringLiteral("missing.ini")))
                     .CompanyNumber(QStringLiteral("cn=erp, o=velm")),
                 std::runtime_error);
}

} // namespace
