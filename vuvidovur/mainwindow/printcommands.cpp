/*
 * Offers three ways to put the chart on paper, all ending in PrintChart, which builds the heading
 * from the current state and lets ChartPrinter lay out the pages. Each handler makes its own
 * printer and passes it through PrepareForChart before any dialog sees it. The two dialogs run
 * through replaceable function members, which are called without a check and so must not be left
 * empty.
 */
#include "vuvidovur/mainwindow/printcommands.h"

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/chartprint.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/records/conversions.h"
#include "vuvidovur/resources/stringtable.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

using vuvidovur::actions::BusyScope;
using namespace vuvidovur::records;

namespace {

constexpr int kTitleText = 57344;

// A printer for the chart: landscape, as the chart is wide.
void PrepareForChart(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print system lists the job under this name.
    printer.setDocName(vuvidovur::resources::LoadResourceString(kTitleText));
}

} // namespace

PrintCommands::PrintCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document)
    : QObject(&frame)
    , m_frame(frame)
    , m_document(document)
{
    m_choosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, &m_frame);
        return dialog.exec() == QDialog::Accepted;
    };
    m_runPreview = [](QPrintPreviewDialog &preview) { preview.exec(); };
}

void PrintCommands::AddCommands(QMenu &file)
{
    // Pairs each id with its handler, so a further command needs only another row here.
    const struct
    {
        int id;
        const char *text;
        void (PrintCommands::*run)();
    } commands[] = {
        {Print, QT_TR_NOOP("&Print..."), &PrintCommands::OnPrint},
        {PrintDirect, QT_TR_NOOP("Print &Direct"), &PrintCommands::OnPrintDirect},
        {PrintPreview, QT_TR_NOOP("Print Pre&view"), &PrintCommands::OnPrintPreview},
    };
    for (const auto &command : commands) {
        QAction *action = file.addAction(tr(command.text), this, command.run);
        action->setData(command.id);
        // The part before the first line feed becomes the status text: "A\nB" gives "A", and a
        // string without a line feed is used whole.
        action->setStatusTip(vuvidovur::resources::LoadResourceString(command.id).section(u'\n', 0, 0));
        if (command.id == Print)
            action->setShortcut(QKeySequence::Print);
    }
}

int PrintCommands::PrintChart(QPrinter &printer) const
{
    vuvidovur::board::CPlanningGantt &chart = m_frame.PlanningView().Gantt();
    // The chart gives its visible limits as text; they are turned into times first so that the
    // heading uses the default date format.
    const QString period = FormatDateTimeDefault(vuvidovur::board::ChartTimeFromText(chart.FirstVisibleDate(0)))
                           + QStringLiteral(" - ")
                           + FormatDateTimeDefault(vuvidovur::board::ChartTimeFromText(chart.LastVisibleDate(0)));
    const vuvidovur::board::ChartPrinter pages(
        chart, {m_document.m_settings.seco, m_frame.ViewAction(m_frame.m_nViewType).iconText(), period});
    return pages.Print(printer);
}

void PrintCommands::OnPrint()
{
    // Lives to the end of the handler and so spans the dialog as well as the printing.
    BusyScope busy(m_frame.m_bBusy);
    QPrinter printer(QPrinter::HighResolution);
    PrepareForChart(printer);
    if (m_choosePrinter(printer))
        PrintChart(printer);
}

void PrintCommands::OnPrintDirect()
{
    // Tested before this handler opens a BusyScope, as OnPrint opens its own.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        OnPrint(); // nothing to print on without asking
        return;
    }
    BusyScope busy(m_frame.m_bBusy);
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    PrepareForChart(printer);
    PrintChart(printer);
}

void PrintCommands::OnPrintPreview()
{
    BusyScope busy(m_frame.m_bBusy);
    QPrinter printer(QPrinter::HighResolution);
    PrepareForChart(printer);
    QPrintPreviewDialog preview(&printer, &m_frame);
    preview.setWindowTitle(tr("Print Preview"));
    // Qt asks for the pages when the preview opens and again when its page setup changes, so
    // PrintChart may run several times. The connection has to exist before the window runs.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *shown) { PrintChart(*shown); });
    // Has to block until the window is closed, because the dialog and the printer it points to are
    // locals of this method.
    m_runPreview(preview);
}
