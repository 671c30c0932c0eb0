/*
 * Runs the capacity dialog: it turns two picked days into a period, hands that to one
 * CapacityCalculation object and prints the results in read-only boxes. The pickers feed m_start
 * and m_end, and both calculate buttons convert these to epoch seconds at the moment they are
 * pressed. The calculation object is the shared state: a button run changes its results, while the
 * ticked availability types, the weekly view and the details dialog read what the last run left
 * there. The type list stays hidden until a total calculation has succeeded and filled it.
 */
#include "vuvidovur/dialogs/dlgcapacitycalculator.h"

#include "platform/core/localeformats.h"
#include "platform/ui/checkcombobox.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlganalysistable.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace vuvidovur::dialogs;
using vuvidovur::records::EpochSeconds;
using vuvidovur::resources::LoadResourceString;

namespace {

const QString kQueryTooLong = QStringLiteral("Query exceeded maximum size");
const QString kEndBeforeStart = QStringLiteral("The end date lies before the start date.");
const QString kUnsendableCode = QStringLiteral(
    "The selection holds the code \"%1\", which cannot be sent to the ERP system: a code may not hold a double quote "
    "or the characters 1 and 2.");

core::OleDateTime AtTime(const QDate &day, int hour, int minute, int second)
{
    return core::OleDateTime::fromParts(day.year(), day.month(), day.day(), hour, minute, second);
}

core::OleDateTime DayStart(const QDate &day)
{
    return AtTime(day, 0, 0, 0);
}

// The last second of the day, so that the end day counts in full. With the same day in both
// pickers the period runs from 00:00:00 to 23:59:59, a span of 86399 seconds and not zero.
core::OleDateTime DayEnd(const QDate &day)
{
    return AtTime(day, 23, 59, 59);
}

// The unit of durations: the first field of the ERP's service parameters.
QString DurationUnit(vuvidovur::links::CErpCommand &erp)
{
    // Fields are separated by the character with code 1. Without a separator section() returns the
    // whole text as field 0, and an empty text gives an empty unit, so the labels then show just
    // the brackets.
    QString parameters;
    erp.GetParameterData(parameters);
    return parameters.section(QChar(1), 0, 0).trimmed();
}

// Wait cursor for the life of a computation, whatever its outcome.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // supplies it on an early return too, and copying is deleted because a copy would restore a
    // second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The document is kept by pointer and not owned, so it has to outlive the dialog. Callers can pass
// their own message and dialog functions, for instance to drive the dialog without modal windows;
// empty ones get the defaults below.
CDlgCapacityCalculator::CDlgCapacityCalculator(vuvidovur::database::CVuvidovurDoc &document,
                                               MessageFunction showMessage, DialogRunner runDialog)
    : m_pDoc(&document)
    , m_calculation(std::make_unique<CapacityCalculation>(document.m_erp, document.m_engineers, document.m_settings))
    , m_showMessage(std::move(showMessage))
    , m_runDialog(std::move(runDialog))
    , m_startPicker(new QDateEdit)
    , m_endPicker(new QDateEdit)
    , m_skillCondition(new QComboBox)
    , m_types(new ui::CCheckComboBox)
    , m_orderLabel(new QLabel)
    , m_planLabel(new QLabel)
{
    if (!m_showMessage)
        m_showMessage = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
    if (!m_runDialog)
        m_runDialog = [](QDialog &dialog) { dialog.exec(); };
    setWindowTitle(tr("Capacity Calculator"));
    ArrangeControls();

    const QString unit = DurationUnit(document.m_erp);
    m_orderLabel->setText(LoadResourceString(analysistext::kRequiredForOrders) + QStringLiteral(" ( ") + unit
                          + QStringLiteral(" )"));
    m_planLabel->setText(LoadResourceString(analysistext::kRequiredForPlans) + QStringLiteral(" ( ") + unit
                         + QStringLiteral(" )"));
    const QDate today = QDate::currentDate();
    m_start = DayStart(today);
    m_startPicker->setDate(today);
    // A valid date with day number 0 is treated as not set. Then the period ends today, which
    // makes it exactly the current day.
    const QDate windowEnd = document.m_settings.pbet.isValid() && document.m_settings.pbet.days() != 0
                                ? document.m_settings.pbet.toLocal().date()
                                : today;
    m_end = DayEnd(windowEnd);
    m_endPicker->setDate(windowEnd);
    m_skillCondition->setCurrentIndex(int(SkillCondition::AnySkill));

    // Connected only after the pickers have their first values, so the handlers do not run during
    // construction. That is why m_start and m_end are set by hand above.
    connect(m_startPicker, &QDateEdit::dateChanged, this, &CDlgCapacityCalculator::OnStartChange);
    connect(m_endPicker, &QDateEdit::dateChanged, this, &CDlgCapacityCalculator::OnEndChange);
    connect(m_types, &ui::CCheckComboBox::CheckChanged, this, &CDlgCapacityCalculator::OnAvailabilityTypeChange);
}

CDlgCapacityCalculator::~CDlgCapacityCalculator() = default;

void CDlgCapacityCalculator::ArrangeControls()
{
    for (QDateEdit *picker : {m_startPicker, m_endPicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(core::ShortDatePattern());
    }
    // The order has to match the SkillCondition enumeration, because the constructor and
    // OnCalculate cast between the index and the enumeration value. A new entry must go to the
    // same position in both.
    m_skillCondition->addItems({tr("Any Skill"), tr("Full Skill Match"), tr("Within Range")});
    m_types->hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Start Date")), 0, 0);
    layout->addWidget(m_startPicker, 0, 1);
    layout->addWidget(new QLabel(tr("End Date")), 0, 2);
    layout->addWidget(m_endPicker, 0, 3);
    layout->addWidget(new QLabel(tr("Skill Condition")), 1, 0);
    layout->addWidget(m_skillCondition, 1, 1);

    // Creates the boxes before the layout places them, keyed by control id. The object name
    // carries the id too, so the available hours box can be found as "figure1143". An id left out
    // here would give the layout code a null box, as operator[] inserts one.
    for (int id :
         {AvailableHours, OrderWork, OrderTravel, OrderTotal, PlanWork, PlanTravel, PlanTotal, RequiredTotal}) {
        auto *edit = new QLineEdit;
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("figure%1").arg(id));
        m_figures[id] = edit;
    }
    layout->addWidget(new QLabel(LoadResourceString(analysistext::kAvailableCapacity)), 2, 0);
    layout->addWidget(m_types, 2, 1);
    layout->addWidget(m_figures[AvailableHours], 2, 3);
    layout->addWidget(new QLabel(tr("Work")), 3, 1);
    layout->addWidget(new QLabel(tr("Travel")), 3, 2);
    layout->addWidget(new QLabel(tr("Total")), 3, 3);
    layout->addWidget(m_orderLabel, 4, 0);
    layout->addWidget(m_figures[OrderWork], 4, 1);
    layout->addWidget(m_figures[OrderTravel], 4, 2);
    layout->addWidget(m_figures[OrderTotal], 4, 3);
    layout->addWidget(m_planLabel, 5, 0);
    layout->addWidget(m_figures[PlanWork], 5, 1);
    layout->addWidget(m_figures[PlanTravel], 5, 2);
    layout->addWidget(m_figures[PlanTotal], 5, 3);
    layout->addWidget(new QLabel(tr("Total Required Capacity")), 6, 0);
    layout->addWidget(m_figures[RequiredTotal], 6, 3);

    const auto button = [this](const QString &text, void (CDlgCapacityCalculator::*slot)()) {
        auto *push = new QPushButton(text);
        // Keeps Close the default button even while the focus is on one of these, so Enter closes
        // the dialog and does not start a calculation.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, slot);
        return push;
    };
    auto *close = new QPushButton(tr("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(tr("Calculate"), &CDlgCapacityCalculator::OnCalculate));
    buttons->addWidget(button(tr("Calculate Weekly"), &CDlgCapacityCalculator::OnCalculateWeekly));
    buttons->addWidget(button(tr("Weekly View"), &CDlgCapacityCalculator::OnWeeklyView));
    buttons->addWidget(button(tr("Details"), &CDlgCapacityCalculator::OnDetails));
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons, 7, 0, 1, 4);
}

// Throws std::out_of_range for an id that ArrangeControls made no box for.
QLineEdit &CDlgCapacityCalculator::Figure(int controlId)
{
    return *m_figures.at(controlId);
}

EpochSeconds CDlgCapacityCalculator::StartSeconds() const
{
    return vuvidovur::records::OleDateToTime(m_start);
}

EpochSeconds CDlgCapacityCalculator::EndSeconds() const
{
    return vuvidovur::records::OleDateToTime(m_end);
}

void CDlgCapacityCalculator::OnStartChange()
{
    m_start = DayStart(m_startPicker->date());
}

void CDlgCapacityCalculator::OnEndChange()
{
    m_end = DayEnd(m_endPicker->date());
}

// Translates a refusal into its message. The refused code is read from the calculation itself, so
// this has to be called before another run replaces it.
bool CDlgCapacityCalculator::Accepted(CapacityCalculation::Outcome outcome)
{
    switch (outcome) {
    case CapacityCalculation::Outcome::Done: return true;
    case CapacityCalculation::Outcome::EndBeforeStart: m_showMessage(kEndBeforeStart); break;
    case CapacityCalculation::Outcome::UnsendableCode:
        m_showMessage(kUnsendableCode.arg(m_calculation->RefusedCode()));
        break;
    case CapacityCalculation::Outcome::SelectionTooLong: m_showMessage(kQueryTooLong); break;
    }
    return false;
}

void CDlgCapacityCalculator::OnCalculate()
{
    WaitCursor wait;
    const auto outcome =
        m_calculation->Calculate(StartSeconds(), EndSeconds(), SkillCondition(m_skillCondition->currentIndex()));
    // After a refusal the figures and the type list on screen stay as the last successful run left
    // them.
    if (!Accepted(outcome))
        return;
    ShowFigures();
    FillAvailabilityTypes();
}

void CDlgCapacityCalculator::ShowFigures()
{
    const CapacityCalculation::Required &r = m_calculation->RequiredCapacity();
    // Every id used here must be one that ArrangeControls created, since the looked-up pointer is
    // used unchecked.
    const auto show = [this](int id, double value) { m_figures[id]->setText(SingleFigure(value)); };
    show(AvailableHours, m_calculation->AvailableHours());
    show(OrderWork, r.orderWork);
    show(OrderTravel, r.orderTravel);
    // The row totals are derived here and not stored: 12.5 hours of work and 3 of travel show as
    // 15.5.
    show(OrderTotal, r.orderWork + r.orderTravel);
    show(PlanWork, r.planWork);
    show(PlanTravel, r.planTravel);
    show(PlanTotal, r.planWork + r.planTravel);
    show(RequiredTotal, r.Total());
}

void CDlgCapacityCalculator::FillAvailabilityTypes()
{
    // Without the blocker a CheckChanged sent while the list is rebuilt would run
    // OnAvailabilityTypeChange on a half-filled list and overwrite the figure ShowFigures has just
    // set.
    const QSignalBlocker quiet(m_types);
    m_types->clear();
    m_types->addItems(AvailabilityTypeItems(m_calculation->CapacityLines()));
    m_types->show();
    // Item 0 stands for all types, as TypeCounted shows, so a fresh result starts with everything
    // counted.
    m_types->SetCheck(0, 1);
}

// Sums the capacity lines already held again, without a new calculation; only the available hours
// box changes. Item 0 is passed as a separate flag and is kept out of the names, so with only the
// third item ticked the list holds that one text and the flag is false.
void CDlgCapacityCalculator::OnAvailabilityTypeChange()
{
    QStringList checked;
    for (int i = 1; i < m_types->count(); ++i)
        if (m_types->GetCheck(i))
            checked << m_types->itemText(i);
    const double hours = SumAvailableHours(m_calculation->CapacityLines(), checked, m_types->GetCheck(0) == 1);
    m_figures[AvailableHours]->setText(SingleFigure(hours));
}

bool CDlgCapacityCalculator::TypeCounted(const QString &typeText) const
{
    if (m_types->GetCheck(0))
        return true;
    QStringList items;
    for (int i = 0; i < m_types->count(); ++i)
        items << m_types->itemText(i);
    const int item = FindItemStartingWith(items, typeText);
    // Item 0 was dealt with above, so a result of 0 or less means that no single type matches and
    // the hours are not counted.
    return item > 0 && m_types->GetCheck(item);
}

void CDlgCapacityCalculator::OnCalculateWeekly()
{
    WaitCursor wait;
    // The callback reads the ticks while the calculation runs, so the weekly figures follow the
    // current type selection. The outcome only matters for its message, as the result stays in
    // m_calculation until OnWeeklyView shows it.
    Accepted(m_calculation->CalculateWeekly(StartSeconds(), EndSeconds(),
                                            [this](const QString &type) { return TypeCounted(type); }));
}

void CDlgCapacityCalculator::OnWeeklyView()
{
    CDlgWeeklyAnalysis dialog(m_calculation->Weekly());
    // The dialog lives on the stack, so the runner must not return before the dialog is finished.
    // The same holds in OnDetails.
    m_runDialog(dialog);
}

void CDlgCapacityCalculator::OnDetails()
{
    CDlgCapacityDetails dialog(m_calculation->CapacityLines());
    m_runDialog(dialog);
}
