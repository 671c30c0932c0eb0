/*
 * Shows a finished AnalysisTable in a read-only grid and copies it to the clipboard as text. The
 * base class builds the controls; each derived dialog builds its table in its constructor and
 * hands it to FillList, which keeps it in m_table. Copying reads m_table and not the grid, and
 * asks the derived class through TotalRows how many rows the totals take.
 */
#include "vuvidovur/dialogs/dlganalysistable.h"

#include "platform/ui/tablecolumns.h"
#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::dialogs;

namespace {

constexpr int kEngineerColumnWidth = 250;
constexpr int kTypeColumnWidth = 100;
constexpr int kWeekColumnWidth = 60;

} // namespace

CDlgAnalysisTable::CDlgAnalysisTable(const QString &caption, const QString &copyTotalsText, const QString &closeText)
    : m_list(new QTableWidget(this))
    , m_copyTotalsOnly(new QCheckBox(copyTotalsText))
    , m_copyButton(new QPushButton(tr("Copy")))
    , m_closeButton(new QPushButton(closeText))
{
    setWindowTitle(caption);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *copyGroup = new QGroupBox(tr("Copy Contents"));
    auto *copyLayout = new QHBoxLayout(copyGroup);
    copyLayout->addWidget(m_copyTotalsOnly);
    copyLayout->addWidget(m_copyButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copyGroup);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    m_closeButton->setDefault(true);

    // The field follows the check box, not the other way round: setting the field alone changes
    // what is copied but not the box.
    connect(m_copyTotalsOnly, &QCheckBox::toggled, this, [this](bool on) { m_bCopyTotalsOnly = on ? 1 : 0; });
    connect(m_copyButton, &QPushButton::clicked, this, &CDlgAnalysisTable::OnCopy);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The shortcut belongs to the dialog, so it works whichever of its controls has the focus.
    auto *copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &CDlgAnalysisTable::OnCopy);
    resize(800, 500);
}

void CDlgAnalysisTable::FillList(AnalysisTable table, const QList<int> &columnWidths)
{
    // Stored first, because the grid below and later copies are taken from the member.
    m_table = std::move(table);
    m_list->setColumnCount(int(m_table.captions.size()));
    m_list->setHorizontalHeaderLabels(m_table.captions);
    m_list->setRowCount(int(m_table.rows.size()));
    // The row and column counts must be set before this loop, since the grid has no place for
    // items outside them. It takes ownership of the items.
    for (int row = 0; row < m_table.rows.size(); ++row)
        for (int column = 0; column < m_table.rows[row].size(); ++column)
            m_list->setItem(row, column, new QTableWidgetItem(m_table.rows[row][column]));
    // The widths list must not be empty, as last() is evaluated for each column. With 250, 100 and
    // 60, column 0 asks for 250, column 1 for 100 and all later ones for 60.
    for (int column = 0; column < m_table.captions.size(); ++column)
        ui::SetColumnWidthFittingHeading(*m_list, column, columnWidths.value(column, columnWidths.last()));
}

void CDlgAnalysisTable::OnCopy()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared before the text is known, so copying a table without text leaves an empty clipboard
    // instead of the previous content.
    clipboard->clear();
    const QString text = m_table.TabSeparatedText(m_bCopyTotalsOnly ? TotalRows() : -1);
    if (!text.isEmpty())
        clipboard->setText(text);
}

CDlgCapacityDetails::CDlgCapacityDetails(const vuvidovur::records::CCapacityLineList &lines)
    : CDlgAnalysisTable(tr("Capacity Details by Engineer and Availability Type"), tr("Copy Totals Only"), tr("Close"))
    , m_lines(lines)
{
    // Filled here and not in the base constructor, which runs before m_lines is initialised.
    FillList(BuildCapacityDetails(m_lines), {kEngineerColumnWidth, kTypeColumnWidth});
}

CDlgWeeklyAnalysis::CDlgWeeklyAnalysis(const WeeklyFigures &figures)
    : CDlgAnalysisTable(tr("Weekly Analysis"), tr("Copy only Totals"), tr("Close"))
    , m_figures(figures)
{
    // The third width serves every column from the third on, however many weeks there are.
    FillList(BuildWeeklyAnalysis(m_figures), {kEngineerColumnWidth, kTypeColumnWidth, kWeekColumnWidth});
}
