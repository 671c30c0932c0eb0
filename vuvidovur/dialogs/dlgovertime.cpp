/*
 * Collects one week's normal time and overtime per engineer from the ERP link and lists them in a
 * second dialog. Calculate reads the year, week and days boxes and rebuilds m_overtimeLines, one
 * line per engineer of the document; Show hands those lines to CDlgOvertimeSpent, which formats
 * them as table rows. Show does not ask for the times again, so Calculate has to come first, and
 * later changes in the boxes count only after another Calculate.
 */
#include "vuvidovur/dialogs/dlgovertime.h"

#include "platform/ui/tablecolumns.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/resources/stringtable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::dialogs;
using vuvidovur::records::CapacityLineRec;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kYearDigits = 4;
constexpr int kWeekDigits = 2;
constexpr int kDaysDigits = 1;
constexpr int kDefaultDaysPerWeek = 5;
constexpr int kDaysPerWeek = 7;
constexpr int kEngineerColumnWidth = 250;
constexpr int kFigureColumnWidth = 100;

// Limits typing to digits; the pattern also lets the box be empty. The box gets its parent later
// from the layout, while the validator belongs to the given parent from the start.
QLineEdit *DigitBox(int maxLength, QObject *parent)
{
    auto *box = new QLineEdit;
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent));
    return box;
}

// An empty box counts as 0.
int BoxValue(const QLineEdit &box)
{
    return box.text().trimmed().toInt();
}

} // namespace

// Counts full groups of seven days, today included, and is no calendar week number: 6 January
// gives 0, 7 January 1, 1 February (day 32) 4 and 31 December 52.
int DefaultOvertimeWeek(const QDate &today)
{
    return today.dayOfYear() / kDaysPerWeek;
}

CDlgOvertimeInfo::CDlgOvertimeInfo(vuvidovur::database::CVuvidovurDoc &document, DialogRunner runDialog)
    : m_pDoc(&document)
    , m_runDialog(std::move(runDialog))
    , m_year(DigitBox(kYearDigits, this))
    , m_week(DigitBox(kWeekDigits, this))
    , m_days(DigitBox(kDaysDigits, this))
{
    // Without a runner the Show dialog runs modally through exec; a given runner replaces that.
    if (!m_runDialog)
        m_runDialog = [](QDialog &dialog) { dialog.exec(); };
    setWindowTitle(tr("Overtime Info"));
    auto *fields = new QFormLayout;
    fields->addRow(tr("Year"), m_year);
    fields->addRow(tr("Week"), m_week);
    fields->addRow(tr("Days/Week"), m_days);
    auto *calculate = new QPushButton(tr("Calculate"));
    auto *show = new QPushButton(tr("Show"));
    auto *close = new QPushButton(tr("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(calculate);
    buttons->addWidget(show);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(calculate, &QPushButton::clicked, this, &CDlgOvertimeInfo::OnCalculateOvertime);
    connect(show, &QPushButton::clicked, this, &CDlgOvertimeInfo::OnShow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    const QDate today = QDate::currentDate();
    m_year->setText(QString::number(today.year()));
    m_week->setText(QString::number(DefaultOvertimeWeek(today)));
    m_days->setText(QString::number(kDefaultDaysPerWeek));
}

void CDlgOvertimeInfo::OnCalculateOvertime()
{
    const int year = BoxValue(*m_year), week = BoxValue(*m_week), days = BoxValue(*m_days);
    // Emptied first, so that a second press replaces the figures and does not append to them.
    m_overtimeLines.RemoveAll();
    for (const vuvidovur::records::EmployeeRec &engineer : m_pDoc->m_engineers) {
        // Set to zero inside the loop, so no figure can carry over from the engineer before.
        double normal = 0, overtime = 0, perDay = 0;
        m_pDoc->m_erp.GetOvertimeActualTime(engineer, year, week, normal, overtime, perDay);
        CapacityLineRec line;
        line.texts[capacityfield::kEngineerCode] = engineer.emno;
        line.texts[capacityfield::kEngineerName] = engineer.dsca;
        // The third number is days times perDay: 5 days at 1.5 give 7.5, and an empty days box
        // gives 0.
        line.numbers = {normal, overtime, days * perDay};
        m_overtimeLines.Add(line);
    }
}

void CDlgOvertimeInfo::OnShow()
{
    // The dialog lives on the stack, so the runner has to be done with it when it returns.
    CDlgOvertimeSpent dialog(m_overtimeLines, m_pDoc->m_erp);
    m_runDialog(dialog);
}

CDlgOvertimeSpent::CDlgOvertimeSpent(const vuvidovur::records::CCapacityLineList &lines,
                                     vuvidovur::links::CErpCommand &erp)
    : m_overtimeLines(lines)
    , m_list(new QTableWidget(this))
{
    setWindowTitle(tr("Overtime Spent Information"));
    QString unit;
    // This unit heads the two spent columns; the total column is headed in hours instead.
    erp.GetLaborRateTimeUnit(unit);
    unit = unit.trimmed();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels(
        {LoadResourceString(analysistext::kEngineer),
         LoadResourceString(analysistext::kSpentNormal) + u'(' + unit + u')',
         LoadResourceString(analysistext::kSpentOvertime) + u'(' + unit + u')',
         LoadResourceString(analysistext::kTotalOvertime) + u'(' + LoadResourceString(analysistext::kHours) + u')'});
    ui::SetColumnWidthFittingHeading(*m_list, 0, kEngineerColumnWidth);
    for (int column = 1; column < 4; ++column)
        ui::SetColumnWidthFittingHeading(*m_list, column, kFigureColumnWidth);
    // The rows must exist before setItem, which does not place an item outside the table.
    m_list->setRowCount(m_overtimeLines.GetCount());
    int row = 0;
    for (const CapacityLineRec &line : m_overtimeLines) {
        m_list->setItem(row, 0, new QTableWidgetItem(EngineerRowText(line)));
        // The numbers at 0 to 2 fill columns 1 to 3, in the order OnCalculateOvertime stored them.
        for (int figure = 0; figure < 3; ++figure)
            m_list->setItem(row, figure + 1, new QTableWidgetItem(SingleFigure(line.numbers[figure])));
        ++row;
    }
    auto *close = new QPushButton(tr("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(620, 400);
}
