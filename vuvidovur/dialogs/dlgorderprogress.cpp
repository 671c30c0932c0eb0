/*
 * Lets the user pick an activity line of one service order and shows its planned and actual time.
 * The constructor builds the widgets and asks the ERP link for the unit in the labels; SetOrder
 * then stores the order and fills the activity box from the database; each press of Show Progress
 * asks the ERP link for the two times. Both queries take the order from m_order, not from the text
 * of the order box.
 */
#include "vuvidovur/dialogs/dlgorderprogress.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace vuvidovur::dialogs;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kServiceOrderText = 59145;
constexpr int kActivityText = 59179;
constexpr int kPlannedText = 59277;

QString UnitLabel(int textId, const QString &unit)
{
    return LoadResourceString(textId) + QStringLiteral(" ( ") + unit + QStringLiteral(" ) ");
}

} // namespace

// The widgets are created without a parent; adding them to this dialog's layout makes the dialog
// their owner.
CDlgOrderProgress::CDlgOrderProgress(vuvidovur::database::CVuvidovurDoc &document)
    : m_pDoc(&document)
    , m_orderNumber(new QLineEdit)
    , m_activity(new QComboBox)
    , m_plannedLabel(new QLabel)
    , m_actualLabel(new QLabel)
    , m_plannedBar(new QProgressBar)
    , m_actualBar(new QProgressBar)
    , m_planned(new QLineEdit)
    , m_actual(new QLineEdit)
{
    setWindowTitle(tr("Order Progress"));
    m_orderNumber->setReadOnly(true);
    m_planned->setReadOnly(true);
    m_actual->setReadOnly(true);
    // Being editable, the box also takes a line number that is not in the list.
    m_activity->setEditable(true);
    m_activity->setInsertPolicy(QComboBox::InsertAlphabetically);
    for (QProgressBar *bar : {m_plannedBar, m_actualBar})
        bar->setRange(0, 100);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(LoadResourceString(kServiceOrderText)), 0, 0);
    layout->addWidget(m_orderNumber, 0, 1);
    layout->addWidget(new QLabel(LoadResourceString(kActivityText)), 1, 0);
    layout->addWidget(m_activity, 1, 1);
    auto *show = new QPushButton(tr("Show Progress"));
    layout->addWidget(show, 1, 2);
    layout->addWidget(m_plannedLabel, 2, 0);
    layout->addWidget(m_plannedBar, 2, 1);
    layout->addWidget(m_planned, 2, 2);
    layout->addWidget(m_actualLabel, 3, 0);
    layout->addWidget(m_actualBar, 3, 1);
    layout->addWidget(m_actual, 3, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 4, 0, 1, 3);
    connect(show, &QPushButton::clicked, this, &CDlgOrderProgress::OnShowProgress);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QString parameters;
    document.m_erp.GetParameterData(parameters);
    // The fields of the answer are parted by character 1 and the unit is the first; an empty
    // answer gives an empty unit.
    const QString unit = parameters.section(QChar(1), 0, 0).trimmed();
    m_plannedLabel->setText(UnitLabel(kPlannedText, unit));
    m_actualLabel->setText(UnitLabel(analysistext::kActual, unit));
}

void CDlgOrderProgress::SetOrder(vuvidovur::records::ServiceOrderRec order)
{
    m_order = std::move(order);
    m_orderNumber->setText(m_order.orno);
    FillActivities();
}

void CDlgOrderProgress::FillActivities()
{
    QString lines;
    m_pDoc->m_db.GetActivitiesForOrder(m_order, lines);
    QStringList activities = lines.split(QChar(1), Qt::SkipEmptyParts);
    for (QString &line : activities)
        line = line.trimmed();
    // Trimming has to come first, as SkipEmptyParts keeps pieces made of blanks: "10", " 5 " and "
    // " end as "10" and "5".
    activities.removeAll(QString());
    activities.sort(); // as texts: 10, 20, 5
    m_activity->clear();
    m_activity->addItems(activities);
    // Adding items to an empty box selects the first one; this clears the choice so that no
    // activity is preset.
    m_activity->setCurrentIndex(-1);
    m_activity->setEditText(QString());
}

void CDlgOrderProgress::OnShowProgress()
{
    vuvidovur::records::ActivityRec activity;
    activity.orno = m_order.orno;
    activity.acln = m_activity->currentText().trimmed().toInt();
    double planned = 0, actual = 0;
    m_pDoc->m_erp.GetActivityProgress(activity, planned, actual);
    m_planned->setText(SingleFigure(planned));
    m_actual->setText(SingleFigure(actual));
    // The boxes show the times themselves, while the bars take positions worked out from the pair,
    // on their scale of 0 to 100.
    const ProgressPositions bars = ProgressBarPositions(planned, actual);
    m_plannedBar->setValue(bars.planned);
    m_actualBar->setValue(bars.actual);
}
