// The frame's commands of the File, Options and Help menus on the real frame over the seeded
// planning database: the tooltip fields, the About box, printing the chart (checked in the PDF
// it makes) and the print preview; and the tooltip box across a timescale switch. Each window
// is grabbed into VTX_BINARY_DIR (frame-*.png) for a look.

#include "platform/core/localeformats.h"
#include "platform/gantt/gantttime.h"
#include "tests/fixtures/board/seededdocument.h"
#include "vuvidovur/board/dlgtooltipfields.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/aboutbox.h"
#include "vuvidovur/mainwindow/availabilitybar.h"
#include "vuvidovur/mainwindow/listctrlview.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/optioncommands.h"
#include "vuvidovur/mainwindow/printcommands.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;

namespace {

QString PicturePath(const QString &name)
{
    return QDir(qEnvironmentVariable("VTX_BINARY_DIR", QDir::tempPath())).filePath(name);
}

// The entry of a menu of the menu bar (at any depth) that carries the command id.
QAction *MenuEntry(const QList<QAction *> &entries, int commandId)
{
    for (QAction *entry : entries) {
        if (entry->menu()) {
            if (QAction *found = MenuEntry(entry->menu()->actions(), commandId))
                return found;
        } else if (!entry->isSeparator() && entry->data().toInt() == commandId) {
            return entry;
        }
    }
    return nullptr;
}

// Runs `look` on the modal dialog a command opens, once it is up.
template<typename Dialog>
void WhenModalOpens(std::function<void(Dialog &)> look)
{
    QTimer::singleShot(0, [look = std::move(look)] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        look(*dialog);
    });
}

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int PdfPages(const QString &pdf)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// The text of each page of the PDF.
QStringList PdfPageTexts(const QString &pdf)
{
    QStringList pages =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class FrameCommandsTest : public vtxtest::SeededDocumentTest
{
protected:
    void SetUp() override
    {
        erp.answers["tsintdll400021.get.parameter.data"] = {
            QStringLiteral("tsintdll400021.get.parameter.data(812,\"h\")"), "0"};
        if (!OpenDocument("test_framecommands", ErpLink::Scripted))
            return;
        UserSettingsRec &settings = document->m_settings;
        settings.seco = QStringLiteral("DISP1");
        vtxtest::SelectEverythingBetween(settings, vtxtest::WindowStart(), vtxtest::WindowEnd());
        ASSERT_TRUE(document->m_db.Insert(settings));
        document->LoadReferenceData();
        document->m_settingsList.Add(settings);
        frame = std::make_unique<CMainFrame>(*document);
        frame->resize(1200, 800);
        frame->show();
        ASSERT_TRUE(output.isValid());
    }
    void TearDown() override
    {
        frame.reset();
        SeededDocumentTest::TearDown();
    }

    QAction &Entry(int commandId)
    {
        QAction *entry = MenuEntry(frame->menuBar()->actions(), commandId);
        EXPECT_NE(entry, nullptr) << commandId;
        static QAction none;
        return entry ? *entry : none;
    }

    // The engineers' rows of Service Orders by Engineer, with the chart on the week of the test
    // window.
    QStringList ShowOrdersByEngineer()
    {
        frame->ViewAction(CMainFrame::OrdersByEngineer).trigger();
        vuvidovur::board::CPlanningGantt &chart = frame->PlanningView().Gantt();
        chart.SetFirstVisibleDate(0, chart.BarStart(0));
        QStringList rows; // by name; the seed has an engineer without one
        for (qint16 row = 0; row < chart.RowCount(); ++row)
            if (!chart.RowCell1(row).trimmed().isEmpty())
                rows << chart.RowCell1(row).trimmed();
        return rows;
    }

    // Prints through the File menu's entry onto a PDF of the page size given.
    QString PrintToPdf(int commandId, const QString &name, const QPageSize &pageSize)
    {
        const QString pdf = output.filePath(name);
        int asked = 0;
        frame->Printing().m_choosePrinter = [&](QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(pageSize);
            return true;
        };
        Entry(commandId).trigger();
        EXPECT_EQ(asked, 1);
        return pdf;
    }

    QTemporaryDir output;
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(FrameCommandsTest, TheToolTipsEntryOfTheOptionsMenuOpensTheFieldsDialogAndStoresWhatIsTicked)
{
    UserSettingsRec &settings = document->m_settings;
    settings.tobe = settings.tabe = QString();
    QAction &toolTips = Entry(COptionCommands::ToolTips);
    EXPECT_EQ(toolTips.text(), QStringLiteral("&ToolTips"));
    EXPECT_EQ(toolTips.statusTip(), QStringLiteral("View and Modify ToolTips"));
    int shown = 0;
    frame->OptionCommands().m_runDialog = [&](QDialog &dialog) {
        auto &fields = dynamic_cast<vuvidovur::board::CDlgToolTipFields &>(dialog);
        fields.show();
        ++shown;
        EXPECT_EQ(frame->m_bBusy, 1) << "the timers stay quiet while the dialog is open";
        fields.List(0).item(2)->setCheckState(Qt::Checked);
        fields.List(2).item(11)->setCheckState(Qt::Checked);
        fields.grab().save(PicturePath(QStringLiteral("frame-tooltipfields.png")));
        fields.accept();
        return fields.result();
    };
    toolTips.trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(frame->m_bBusy, 0);
    EXPECT_EQ(document->m_settings.tobe, QStringLiteral("02"));
    UserSettingsRec stored;
    ASSERT_TRUE(document->m_db.LoadSettingCodeDetails(QStringLiteral("DISP1"), stored));
    EXPECT_EQ(stored.tobe, QStringLiteral("02"));
    EXPECT_EQ(stored.tabe, QStringLiteral("11"));
}

TEST_P(FrameCommandsTest, AboutOstrelTarvexInTheHelpMenuShowsTheAboutBox)
{
    QString title, version;
    bool closed = false;
    WhenModalOpens<CDlgAbout>([&](CDlgAbout &about) {
        title = about.windowTitle();
        if (auto *text = about.findChild<QLabel *>(QStringLiteral("versionText")))
            version = text->text();
        about.grab().save(PicturePath(QStringLiteral("frame-about.png")));
        QTest::keyClick(&about, Qt::Key_Return);
        closed = !about.isVisible();
    });
    QAction &about = Entry(32813);
    EXPECT_EQ(about.text(), QStringLiteral("About Ostrel Tarvex"));
    about.trigger();
    EXPECT_EQ(title, QStringLiteral("About Vuvidovur"));
    EXPECT_EQ(version, QStringLiteral("Ostrel Tarvex Version 2.1.0.4"));
    EXPECT_TRUE(closed) << "OK closes it";
}

// The chart as shown goes onto the pages: every engineer's row, under the heading with the
// settings ID, the view and the period; on pages too short for all rows, the rows go on over
// further pages, each row once.
TEST_P(FrameCommandsTest, PrintPutsTheRowsOfTheChartOnPagesUnderTheHeading)
{
    const QStringList rows = ShowOrdersByEngineer();
    ASSERT_GE(rows.size(), 4);
    QAction &print = Entry(PrintCommands::Print);
    EXPECT_EQ(print.shortcut(), QKeySequence(QKeySequence::Print));

    const QString a4 = PrintToPdf(PrintCommands::Print, QStringLiteral("chart-a4.pdf"), QPageSize(QPageSize::A4));
    EXPECT_EQ(PdfPages(a4), 1);
    const QStringList texts = PdfPageTexts(a4);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Settings ID: DISP1"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("View: Service Orders by Engineer"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Period: "))) << texts[0].toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(texts[0].contains(row)) << row.toStdString();
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"), a4,
             PicturePath(QStringLiteral("frame-print"))});

    // A strip of a page holds two or three rows.
    const QString strip =
        PrintToPdf(PrintCommands::Print, QStringLiteral("chart-strip.pdf"),
                   QPageSize(QSizeF(50, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    const QStringList pages = PdfPageTexts(strip);
    EXPECT_EQ(PdfPages(strip), pages.size());
    EXPECT_GT(pages.size(), 1);
    for (const QString &row : rows) {
        const auto holding = std::count_if(pages.begin(), pages.end(), [&](const QString &page) {
            return page.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(row))));
        });
        EXPECT_EQ(holding, 1) << row.toStdString();
    }
    for (int page = 0; page < pages.size(); ++page)
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1").arg(page + 1))) << pages[page].toStdString();
}

TEST_P(FrameCommandsTest, DirectPrintWithoutADefaultPrinterAsksForOne)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    ShowOrdersByEngineer();
    const QString pdf = PrintToPdf(PrintCommands::PrintDirect, QStringLiteral("direct.pdf"), QPageSize(QPageSize::A4));
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_P(FrameCommandsTest, PrintPreviewShowsThePagesThatPrintWouldPrint)
{
    ShowOrdersByEngineer();
    int previewPages = 0;
    frame->Printing().m_runPreview = [&](QPrintPreviewDialog &preview) {
        preview.resize(1000, 700);
        preview.show();
        QApplication::processEvents();
        auto *pages = preview.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(pages, nullptr);
        pages->updatePreview();
        QApplication::processEvents();
        previewPages = pages->pageCount();
        preview.grab().save(PicturePath(QStringLiteral("frame-printpreview.png")));
        preview.reject();
    };
    Entry(PrintCommands::PrintPreview).trigger();
    EXPECT_EQ(previewPages, 1);
    EXPECT_EQ(frame->m_bBusy, 0);
}

// The box of a bar stays up no longer than the bar is shown: a timescale switch (Ctrl+M) that
// takes the bar out of sight takes its box away.
TEST_P(FrameCommandsTest, TheToolTipOfABarGoesWhenTheTimescaleSwitches)
{
    document->m_settings.tobe = QStringLiteral("00");
    ShowOrdersByEngineer();
    vuvidovur::board::CPlanningGantt &chart = frame->PlanningView().Gantt();
    QApplication::processEvents();
    const gantt::Bar &bar = chart.model().bar(0);
    const QPoint on = chart.layout().barRect(bar, chart.model().styleOf(bar.style)).center().toPoint();
    QTest::mouseMove(&chart, on);
    QTest::mouseMove(&chart, on + QPoint(1, 0));
    QTest::qWait(700);
    QTest::mouseMove(&chart, on + QPoint(2, 0));
    ASSERT_TRUE(frame->PlanningView().ToolTip().IsShown());
    frame->grab().save(PicturePath(QStringLiteral("frame-tooltip.png")));

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(frame->m_nTimescale, 2);
    EXPECT_FALSE(frame->PlanningView().ToolTip().IsShown());
}

// One date format and one date-time format on the whole board, from the locale, with four-digit
// years: the availability bar's dates, the queue's times, the chart's times and the print heading.
TEST_P(FrameCommandsTest, DatesAndTimesShowInOneFormatEach)
{
    ShowOrdersByEngineer();
    const QString date = core::ShortDatePattern();
    const QString dateTime = core::DateTimePattern();
    EXPECT_TRUE(date.contains(QStringLiteral("yyyy"))) << date.toStdString();
    EXPECT_TRUE(dateTime.startsWith(date));
    const auto pickers = frame->AvailabilityBar().findChildren<QDateEdit *>();
    ASSERT_FALSE(pickers.isEmpty());
    for (const QDateEdit *picker : pickers)
        EXPECT_EQ(picker->displayFormat(), date);
    EXPECT_EQ(gantt::DateText::pattern(), dateTime);

    const QLocale locale = QLocale::system();
    CListCtrlView &queue = frame->ListView();
    int times = 0;
    for (int row = 0; row < queue.GetItemCount(); ++row) {
        for (int column = 0; column < queue.GetColumnCount(); ++column) {
            const QString text = queue.CellText(row, column);
            if (!text.contains(QStringLiteral("2024")))
                continue;
            ++times;
            EXPECT_TRUE(locale.toDateTime(text, dateTime).isValid()) << text.toStdString();
        }
    }
    EXPECT_GT(times, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameCommandsTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
