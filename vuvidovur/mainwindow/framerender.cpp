// Draws windows of the planning board's frame offscreen into PNG files, over a planning database
// on a given day (scripts/render-board.sh):
//   VuvidovurFrameRender --database FILE --today YYYY-MM-DD --out FOLDER
// board-toolbar.png: the standard toolbar; board-about.png: the About box;
// board-print-preview.png: the print preview of Service Orders by Engineer in the day's week.

#include "vuvidovur/board/renderdocument.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/mainwindow/aboutbox.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/printcommands.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QTextStream>
#include <QToolBar>

namespace {

constexpr int kCurrentWeek = 1;

bool Save(QWidget &window, const QDir &out, const QString &name)
{
    // Handles the pending layout and paint events first; without this the picture could show the
    // window before it has its final size and content.
    QApplication::processEvents();
    const QString file = out.filePath(name);
    if (!window.grab().save(file)) {
        QTextStream(stderr) << "VuvidovurFrameRender: cannot write " << file << "\n";
        return false;
    }
    QTextStream(stdout) << file << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables must be set before the QApplication is constructed, which reads them when it
    // picks its platform and scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2"); // small windows, drawn large enough to read
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption databaseOption("database", "The planning database (SQLite file).", "FILE");
    const QCommandLineOption todayOption("today", "The day whose week is shown.", "YYYY-MM-DD");
    const QCommandLineOption outOption("out", "The folder the pictures go to.", "FOLDER");
    parser.addOptions({databaseOption, todayOption, outOption});
    parser.process(application);
    QTextStream err(stderr);
    // A missing or impossible date, such as 2023-02-30, gives an invalid QDate, which the check
    // below turns into the usage message.
    const QDate today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
    const QDir out(parser.value(outOption));
    // Without --out the QDir would stand for the current folder, hence the test that the option
    // was given. mkpath creates the folder with its parents and also succeeds when it exists.
    if (!today.isValid() || !parser.isSet(outOption) || !out.mkpath(QStringLiteral("."))) {
        err << "VuvidovurFrameRender: --database names a file, --today a date, --out a folder\n";
        return 1;
    }
    vuvidovur::database::CVuvidovurDoc document;
    QString error;
    if (!vuvidovur::board::OpenRenderDocument(document, parser.value(databaseOption), today, error)) {
        err << "VuvidovurFrameRender: " << error << "\n";
        return 1;
    }

    // The frame works on the document by reference, so the document is declared first and
    // destroyed after it.
    CMainFrame frame(document);
    frame.resize(1400, 800);
    frame.show();
    frame.SetTimescale(kCurrentWeek);
    frame.LoadView(CMainFrame::OrdersByEngineer);
    // The frame's own call above names no day. This one comes after the view is loaded and moves
    // the board to the week of the given day.
    frame.PlanningView().SetTimescale(kCurrentWeek, today);
    frame.PlanningView().ShadeNonAvailability();
    auto *toolbar = frame.findChild<QToolBar *>(QStringLiteral("standardToolbar"));
    // The toolbar is looked up by its object name; if that changes, the search gives null and the
    // program ends with 1.
    if (!toolbar || !Save(*toolbar, out, QStringLiteral("board-toolbar.png")))
        return 1;

    CDlgAbout about(&frame);
    about.show();
    if (!Save(about, out, QStringLiteral("board-about.png")))
        return 1;
    about.close();

    // Stays false if the preview is never run or its picture cannot be written, and either case
    // gives exit code 1.
    bool previewSaved = false;
    // Replaces the way the preview is run: show returns at once, so the picture is taken without
    // anyone having to close the dialog. The captured locals live until main returns.
    frame.Printing().m_runPreview = [&](QPrintPreviewDialog &preview) {
        preview.resize(760, 560);
        preview.show();
        previewSaved = Save(preview, out, QStringLiteral("board-print-preview.png"));
    };
    frame.Printing().OnPrintPreview();
    return previewSaved ? 0 : 1;
}
