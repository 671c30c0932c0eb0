#pragma once

#include <QObject>

#include <functional>

class CMainFrame;
class QMenu;
class QPrintPreviewDialog;
class QPrinter;
namespace vuvidovur::database {
class CVuvidovurDoc;
}

// Print, direct print and print preview (File menu): the chart of the view as it is shown,
// fitted to the width of the pages, under a heading with the settings ID, the view and the
// period shown.
class PrintCommands : public QObject
{
public:
    static constexpr int Print = 57607;
    static constexpr int PrintDirect = 57608;
    static constexpr int PrintPreview = 57609;

    PrintCommands(CMainFrame &frame, vuvidovur::database::CVuvidovurDoc &document);

    void AddCommands(QMenu &file);

    // The print dialog, then the pages on the printer chosen.
    void OnPrint();
    // The pages on the default printer without asking; the print dialog when there is none.
    void OnPrintDirect();
    // The pages in the preview window, from where they can be printed.
    void OnPrintPreview();
    // The chart's pages onto the printer; how many.
    int PrintChart(QPrinter &printer) const;

    // What the commands ask of the dispatcher; tests answer from a script.
    // The print dialog: true to print on the printer as chosen.
    std::function<bool(QPrinter &printer)> m_choosePrinter;
    // Runs the preview window.
    std::function<void(QPrintPreviewDialog &preview)> m_runPreview;

private:
    CMainFrame &m_frame;
    vuvidovur::database::CVuvidovurDoc &m_document;
};
