/*
 * Shows two grids of settings side by side, one for statuses and one for the colours of times,
 * each driven by a table of member pointers into m_values. The constructor builds the rows and
 * connects the colour choices, which write to m_values directly; ShowValues copies the stored
 * values back into the cells. Row 0 of both grids holds titles, so a table index and its grid row
 * differ by one everywhere.
 */
#include "vuvidovur/dialogs/pageplan.h"

#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {

using R = UserSettingsRec;

constexpr int kTimeTwips = 3000;
constexpr int kTimeTitles[] = {59588, 59271};
// The times grid's colour button covers a third of its column.
constexpr int kTimeButtonFraction = 3;

const CSettingsPage::StatusRow kStatuses[CPagePlan::StatusCount] = {
    {59276, &R::vfrp, &R::cfrp}, {59278, &R::vrlp, &R::crlp}, {59287, &R::vfip, &R::cflp},
    {59288, &R::vtrp, &R::ctrp}, {59280, &R::vcmp, &R::ccmp},
};

struct TimeRow
{
    int label;
    qint32 R::*color;
};

// The order here is the order of the rows on screen; the colour handler and ShowValues both find
// an entry by its row, so the two stay in step when entries move.
const TimeRow kTimes[CPagePlan::TimeCount] = {
    {59589, &R::catm}, {59590, &R::cdtm}, {59591, &R::cctm}, {59592, &R::cjtm}, {59593, &R::crtm}};

} // namespace

CPagePlan::CPagePlan(ColorChooser chooseColor, QWidget *parent)
    : CSettingsPage(SettingsPage::Plan, parent)
    , m_statusGrid(
          new CPropertyGrid(StatusCount + 1, {StatusColumnTwips, StatusColumnTwips, StatusColumnTwips}, chooseColor))
    , m_timesGrid(new CPropertyGrid(TimeCount + 1, {kTimeTwips, kTimeTwips}, chooseColor))
{
    setWindowTitle(QStringLiteral("Planned Activity/Assignment Times"));
    FillStatusGrid(*m_statusGrid, kStatuses, StatusColorColumn, m_shown);
    // This grid marks the page as soon as a colour is chosen, and row - 1 skips the title row.
    connect(m_statusGrid, &CPropertyGrid::colorChosen, this, [this](int row, int, qint32 color) {
        m_values.*kStatuses[row - 1].color = color;
        SetModified();
    });

    for (int column = 0; column < 2; ++column)
        m_timesGrid->SetLabel(0, column, LoadResourceString(kTimeTitles[column]));
    for (int time = 0; time < TimeCount; ++time) {
        m_timesGrid->SetLabel(time + 1, 0, LoadResourceString(kTimes[time].label));
        m_timesGrid->AddColorCell(time + 1, TimeColorColumn, kTimeButtonFraction);
    }
    // Stores the colour without marking the page; the connection to colorDialogClosed does that.
    connect(m_timesGrid, &CPropertyGrid::colorChosen, this,
            [this](int row, int, qint32 color) { m_values.*kTimes[row - 1].color = color; });
    // Cancelling the times grid's colour dialog marks the page too; the status grid's does not.
    connect(m_timesGrid, &CPropertyGrid::colorDialogClosed, this, [this] { SetModified(); });

    auto *grids = new QHBoxLayout;
    grids->addWidget(m_statusGrid, 0, Qt::AlignTop);
    grids->addWidget(m_timesGrid, 0, Qt::AlignTop);
    grids->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addStretch();
}

void CPagePlan::OnInitDialog()
{
    ShowValues();
}

void CPagePlan::ShowValues()
{
    ShowStatusGrid(*m_statusGrid, kStatuses, StatusColorColumn, m_shown);
    // Writes to time + 1, the same rows that the constructor gave a colour cell.
    for (int time = 0; time < TimeCount; ++time)
        m_timesGrid->SetCellColor(time + 1, TimeColorColumn, m_values.*kTimes[time].color);
}
