// The transfer record crosses processes through the X clipboard: one process copies with the
// board's clipboard functions, another on the same display pastes. The offscreen platform has
// no clipboard between processes, so the test runs its own X server (Xvfb) and the two
// processes on Qt's xcb platform. This binary is also the two processes (--copy, --paste).

#include "tests/fixtures/app/xvfbdisplay.h"
#include "vuvidovur/mainwindow/clipboardcommands.h"
#include "vuvidovur/records/transfermime.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using vuvidovur::records::CTransferData;
using vuvidovur::records::TransferFormat;
using vuvidovur::records::WriteTransferData;

namespace {

QString g_self;

// An activity bar cut in view type 2, with characters of the Windows code page.
CTransferData CutActivity()
{
    CTransferData record;
    record.m_nViewType = 2;
    record.m_bCut = 1;
    record.m_strOrder = QStringLiteral("SO9000005");
    record.m_nActivity = 1;
    record.m_nActivityStatus = 10;
    record.m_strRowEngineer = QStringLiteral("M\u00fcller\u20ac");
    record.m_dtStart = 46000.375;
    record.m_dtFinish = 46000.4375;
    record.m_nAssignment = 2;
    return record;
}

CTransferData CopiedOrder()
{
    CTransferData record;
    record.m_strOrder = QStringLiteral("SO9000002");
    record.m_nOrderStatus = 10;
    record.m_strRowEngineer = QStringLiteral("E001");
    record.m_strOrderEngineer = QStringLiteral("E001");
    record.m_dtStart = 46000.375;
    record.m_dtFinish = 46000.5;
    return record;
}

QString Hex(const CTransferData &record)
{
    QString error;
    return QString::fromLatin1(WriteTransferData(record, error).value_or(QByteArray()).toHex());
}

// --- the child processes -----------------------------------------------------------------

// Puts a record (or foreign bytes) on the clipboard, says so, and serves the clipboard until
// its standard input closes.
int RunCopier(const QString &what)
{
    QString error;
    if (what == QLatin1String("activity")) {
        if (!clipboard::PutOnClipboard(CutActivity(), error))
            return 2;
    } else if (what == QLatin1String("order")) {
        if (!clipboard::PutOnClipboard(CopiedOrder(), error))
            return 2;
    } else {
        // Another program writes a broken record under the board's format.
        auto *data = new QMimeData;
        data->setData(TransferFormat(0), QByteArray("\x00\x00\x01\x00", 4));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    std::printf("copied\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [&input] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            qApp->quit();
        }
    });
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return qApp->exec();
}

// Reads the record a board of the view type accepts and prints it (its bytes, or the reason).
int RunPaster(int viewType)
{
    QString error;
    std::optional<CTransferData> record;
    QElapsedTimer waited;
    waited.start();
    // The copier owns the clipboard already; its formats may take a moment to be offered.
    do {
        record = clipboard::ReadFromClipboard(viewType, error);
        const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
        if (record || !error.isEmpty() || (offered && !offered->formats().isEmpty()))
            break;
        QThread::msleep(50);
        QCoreApplication::processEvents();
    } while (waited.elapsed() < 5000);
    std::printf("%s\n",
                qPrintable(record ? QStringLiteral("record ") + Hex(*record) : QStringLiteral("none ") + error));
    std::printf("available %d\n", clipboard::IsPasteAvailable(viewType) ? 1 : 0);
    return 0;
}

// --- the test ----------------------------------------------------------------------------

class ClipboardProcessesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_display.Start(error)) << error.toStdString();
    }

    void TearDown() override
    {
        if (m_copier.state() != QProcess::NotRunning) {
            m_copier.terminate();
            if (!m_copier.waitForFinished(5000)) {
                m_copier.kill();
                m_copier.waitForFinished(5000);
            }
        }
        m_display.Stop();
    }

    QProcessEnvironment Environment() const { return m_display.Environment(); }

    // Starts a copier of `what` that keeps serving the clipboard; a previous one ends first.
    void Copy(const QString &what)
    {
        if (m_copier.state() != QProcess::NotRunning) {
            m_copier.closeWriteChannel();
            ASSERT_TRUE(m_copier.waitForFinished(10000));
        }
        m_copier.setProcessEnvironment(Environment());
        m_copier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_copier.start(g_self, {QStringLiteral("--copy"), what});
        ASSERT_TRUE(m_copier.waitForStarted(5000));
        ASSERT_TRUE(m_copier.waitForReadyRead(15000)) << "the copier did not copy";
        EXPECT_EQ(m_copier.readLine().trimmed(), QByteArray("copied"));
    }

    // What a second process on the display pastes in a board of the view type.
    QStringList Paste(int viewType)
    {
        QProcess paster;
        paster.setProcessEnvironment(Environment());
        paster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        paster.start(g_self, {QStringLiteral("--paste"), QString::number(viewType)});
        EXPECT_TRUE(paster.waitForFinished(20000));
        return QString::fromUtf8(paster.readAllStandardOutput()).trimmed().split(u'\n');
    }

    vtxtest::XvfbDisplay m_display;
    QProcess m_copier;
};

TEST_F(ClipboardProcessesTest, ARecordCopiedInOneBoardIsPastedUnchangedInAnother)
{
    Copy(QStringLiteral("activity"));
    // View type 6 takes the activity records of view type 2 too.
    EXPECT_EQ(Paste(6), (QStringList{QStringLiteral("record ") + Hex(CutActivity()), QStringLiteral("available 1")}));
    EXPECT_EQ(Paste(0), (QStringList{QStringLiteral("none "), QStringLiteral("available 0")}));

    // A second copy replaces the first, whichever process made it.
    Copy(QStringLiteral("order"));
    EXPECT_EQ(Paste(0), (QStringList{QStringLiteral("record ") + Hex(CopiedOrder()), QStringLiteral("available 1")}));
    EXPECT_EQ(Paste(2), (QStringList{QStringLiteral("none "), QStringLiteral("available 0")}));
}

TEST_F(ClipboardProcessesTest, ABrokenRecordOfAnotherProgramIsRefusedWithTheReason)
{
    Copy(QStringLiteral("foreign"));
    const QStringList pasted = Paste(0);
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_TRUE(pasted[0].startsWith(QLatin1String("none "))) << pasted[0].toStdString();
    EXPECT_TRUE(pasted[0].contains(QLatin1String("ends within"))) << pasted[0].toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && (std::strcmp(argv[1], "--copy") == 0 || std::strcmp(argv[1], "--paste") == 0)) {
        QApplication app(argc, argv);
        if (std::strcmp(argv[1], "--copy") == 0)
            return RunCopier(QString::fromLatin1(argv[2]));
        return RunPaster(std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
