// The frame's two dialog bars below the toolbar: the selection bar and the availability bar.

#include "vuvidovur/actions/actionui.h"
#include "vuvidovur/board/barcontent.h"
#include "vuvidovur/board/vuvidovurview.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/mainwindow/availabilitybar.h"
#include "vuvidovur/mainwindow/mainframe.h"
#include "vuvidovur/mainwindow/optioncommands.h"
#include "vuvidovur/mainwindow/selectionbar.h"

using namespace vuvidovur::records;
using vuvidovur::actions::BusyScope;

namespace {

// The days the period of a timescale command spans after the chart's first shown day: Today,
// Current Week, Current Month, Current Quarter and Current Year.
constexpr int kPeriodDays[] = {0, 6, 30, 90, 365};

} // namespace

void CMainFrame::CreateBars()
{
    addToolBarBreak();
    m_pSelectionBar = new CBarSelection(this);
    addToolBar(m_pSelectionBar);
    addToolBarBreak();
    m_pAvailabilityBar = new CBarAvailability(this);
    m_pAvailabilityBar->m_pDoc = &m_document;
    addToolBar(m_pAvailabilityBar);
    m_pSelectionBar->m_loadView = [this](int viewType) {
        BusyScope busy(m_bBusy);
        LoadView(viewType);
    };
    // The settings sheet saved new settings: both bars show their choices.
    connect(m_pOptionCommands, &COptionCommands::settingsSaved, this, [this] {
        m_pSelectionBar->CheckSelectedServiceCenters();
        m_pSelectionBar->CheckSelectedServiceAreas();
        m_pSelectionBar->CheckSelectedSkills();
        m_pAvailabilityBar->CheckSelectedAvailabilityTypes();
    });
}

void CMainFrame::PrepareBars(int viewType)
{
    m_pSelectionBar->Prepare(m_document, viewType);
    m_pAvailabilityBar->m_pDoc = &m_document;
    if (HasQueue(viewType))
        m_pAvailabilityBar->Prepare(m_document);
    else
        m_pAvailabilityBar->HideTypes();
}

bool CMainFrame::TakeConfigurationOfSettings()
{
    m_document.ReloadConfigurations();
    const QString code = m_document.m_settings.cfse.trimmed();
    ConfigurationRec configuration;
    if (!m_document.m_configurations.GetAt(m_document.m_configurations.Find(code), configuration))
        configuration.ccfg = code;
    m_document.m_currentConfiguration = configuration;
    return !code.isEmpty();
}

void CMainFrame::ShowTimescalePeriod(int code)
{
    if (code < 0 || code >= int(std::size(kPeriodDays)))
        return;
    const QDate first =
        vuvidovur::board::ChartTimeFromText(m_pVuvidovurView->Gantt().FirstVisibleDate(0)).toLocal().date();
    m_pAvailabilityBar->SetPeriod(core::OleDateTime::fromLocal(first.startOfDay()),
                                  core::OleDateTime::fromLocal(first.addDays(kPeriodDays[code]).startOfDay()));
}
