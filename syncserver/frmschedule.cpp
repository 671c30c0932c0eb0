/*
 * Lets the user pick a synchronization schedule, edit its times, methods and days and store it,
 * with a small dialog for creating new ones. Load opens the connection and the store; the later
 * database steps go through that store until closeEvent drops both, so Load must run again before
 * the window is reused. Showing a schedule ends with a snapshot in m_saved, and CheckChangedAndAsk
 * compares the controls with it before another schedule is picked, a new one is created or the
 * window is closed by its close box. The dialog stores nothing itself but calls back into
 * AddSchedule.
 */
#include "syncserver/frmschedule.h"

#include "syncserver/consoledatabase.h"
#include "syncserver/planningdatabase.h"
#include "syncserver/serverlogon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace syncserver {

namespace {

using Icon = LogonPrompter::Icon;

constexpr int kCodeLength = 6;
constexpr int kDescriptionLength = 45;
// Four digits allow intervals up to 9999. The validator's pattern in the editor repeats this
// limit, so the two must change together.
constexpr int kIntervalLength = 4;

const QString kFillDescription = QStringLiteral("Fill description");

QString ErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The entries come from MethodText, which ShowSchedule also uses to select one, so the texts match
// by construction.
void FillMethods(QComboBox *methods)
{
    methods->addItems({MethodText(ScheduleCodes::kFullTable), MethodText(ScheduleCodes::kChangedData)});
}

// A time of day to the minute, as the pickers show it.
QTime Minute(const QTime &time)
{
    // Seconds are dropped: 08:15:42 becomes 08:15:00, so comparing and saving go by what the user
    // can see.
    return QTime(time.hour(), time.minute());
}

} // namespace

// --- New Schedule ------------------------------------------------------------------------

frmSched::frmSched(LogonPrompter &prompter, ScheduleAdded scheduleAdded, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , txtSchedule(new QLineEdit)
    , txtDesc(new QLineEdit)
    , cmdOk(new QPushButton(QStringLiteral("OK")))
    , cmdCancel(new QPushButton(QStringLiteral("Cancel")))
    , m_prompter(prompter)
    , m_scheduleAdded(std::move(scheduleAdded))
{
    setObjectName(QStringLiteral("frmSched"));
    setWindowTitle(QStringLiteral("New Schedule"));
    setModal(true);
    txtSchedule->setMaxLength(kCodeLength);
    txtDesc->setMaxLength(kDescriptionLength);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Schedule")), 0, 0);
    layout->addWidget(txtSchedule, 0, 1);
    layout->addWidget(cmdOk, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Description")), 1, 0);
    layout->addWidget(txtDesc, 1, 1);
    layout->addWidget(cmdCancel, 1, 2);
    layout->setColumnStretch(1, 1);
    cmdOk->setDefault(true);
    // The buttons stand beside the boxes; Tab still goes through the boxes first.
    setTabOrder(txtSchedule, txtDesc);
    setTabOrder(txtDesc, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // Codes are typed in upper case.
    connect(txtSchedule, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited is emitted for the user's edits but not for setText, so replacing the text
        // does not start this handler again. setText moves the cursor to the end, hence its place
        // is kept: after typing b between A and C the cursor stands behind B, not behind C.
        const int cursor = txtSchedule->cursorPosition();
        txtSchedule->setText(text.toUpper());
        txtSchedule->setCursorPosition(cursor);
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmSched::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks both boxes first and calls the callback last, because the callback stores the schedule as
// well as testing the code. Each refusal leaves the dialog open with the focus in the box to
// correct.
void frmSched::Ok()
{
    // Trimming comes before the empty test, so a code of nothing but spaces is refused. The
    // upper-casing is repeated for text set by code, which the textEdited handler does not see.
    const QString code = txtSchedule->text().trimmed().toUpper();
    const QString description = txtDesc->text().trimmed();
    if (code.isEmpty()) {
        m_prompter.Show(QStringLiteral("Fill schedule code"), Icon::Exclamation);
        txtSchedule->setFocus();
        return;
    }
    if (description.isEmpty()) {
        m_prompter.Show(kFillDescription, Icon::Exclamation);
        txtDesc->setFocus();
        return;
    }
    if (m_scheduleAdded(code, description)) {
        m_prompter.Show(QStringLiteral("A schedule by this name exits. Choose a different name"), Icon::Information);
        txtSchedule->setFocus();
        return;
    }
    accept();
}

// --- the editor ------------------------------------------------------------------------------

frmSchedule::frmSchedule(const LogonState &logon, LogonPrompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ComboSchedule(new QComboBox)
    , cmdNew(new QPushButton(QStringLiteral("New")))
    , txtDesc(new QLineEdit)
    , DTPickerStart(new QTimeEdit)
    , ComboSMethod(new QComboBox)
    , txtInterval(new QLineEdit(QStringLiteral("0")))
    , ComboIntType(new QComboBox)
    , ComboRMethod(new QComboBox)
    , DTPickerEnd(new QTimeEdit)
    , ComboEMethod(new QComboBox)
    , OptionEveryDay(new QRadioButton(QStringLiteral("Everyday")))
    , OptionWeekDay(new QRadioButton(QStringLiteral("Weekdays")))
    , OptionCustom(new QRadioButton(QStringLiteral("Custom")))
    , cmdSave(new QPushButton(QStringLiteral("Save")))
    , cmdCancel(new QPushButton(QStringLiteral("Cancel")))
    , m_logon(logon)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmSchedule"));
    setWindowTitle(QStringLiteral("Ostrel Tarvex - Synchronization Schedule"));
    txtDesc->setMaxLength(kDescriptionLength);
    txtInterval->setMaxLength(kIntervalLength);
    // The pattern also accepts empty text, so the box can be cleared while typing; CheckInterval
    // catches an empty box when it is left.
    txtInterval->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), txtInterval));
    for (QTimeEdit *picker : {DTPickerStart, DTPickerEnd})
        picker->setDisplayFormat(QStringLiteral("hh:mm AP"));
    for (QComboBox *list : {ComboSMethod, ComboIntType, ComboRMethod, ComboEMethod})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtInterval->setMaximumWidth(DTPickerStart->sizeHint().width());
    // CheckDays, kWeekDayNames and the WeekDays arrays share one index, with Monday at 0.
    for (std::size_t i = 0; i < CheckDays.size(); ++i)
        CheckDays[i] = new QCheckBox(QString::fromLatin1(kWeekDayNames[i]));
    auto *options = new QButtonGroup(this);
    for (QRadioButton *option : {OptionEveryDay, OptionWeekDay, OptionCustom})
        options->addButton(option);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Schedule")), 0, 0);
    top->addWidget(ComboSchedule, 0, 1);
    top->addWidget(cmdNew, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Description")), 1, 0);
    top->addWidget(txtDesc, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto *times = new QGroupBox(QStringLiteral("Times"));
    auto *timesLayout = new QGridLayout(times);
    // A null unit leaves column 2 empty, which keeps the method lists of all three rows in one
    // column.
    const auto timeRow = [timesLayout](int row, const QString &caption, QWidget *value, QWidget *unit,
                                       QComboBox *method) {
        timesLayout->addWidget(new QLabel(caption), row, 0);
        timesLayout->addWidget(value, row, 1);
        if (unit)
            timesLayout->addWidget(unit, row, 2);
        timesLayout->addWidget(new QLabel(QStringLiteral("Method")), row, 3);
        timesLayout->addWidget(method, row, 4);
    };
    timeRow(0, QStringLiteral("First Sync at"), DTPickerStart, nullptr, ComboSMethod);
    timeRow(1, QStringLiteral("Repeat every"), txtInterval, ComboIntType, ComboRMethod);
    timeRow(2, QStringLiteral("Last Sync at"), DTPickerEnd, nullptr, ComboEMethod);

    auto *days = new QGroupBox(QStringLiteral("Recurrence"));
    auto *daysLayout = new QGridLayout(days);
    daysLayout->addWidget(OptionEveryDay, 0, 0);
    daysLayout->addWidget(OptionWeekDay, 1, 0);
    daysLayout->addWidget(OptionCustom, 2, 0);
    // The boxes run down in columns of four beside the options: Monday (0) to Thursday (3) fill
    // column 1, and Friday (4) starts column 2 at row 0, so Sunday (6) lands in row 2.
    for (std::size_t i = 0; i < CheckDays.size(); ++i)
        daysLayout->addWidget(CheckDays[i], static_cast<int>(i % 4), 1 + static_cast<int>(i / 4));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(times);
    layout->addWidget(days);
    layout->addLayout(buttons);
    resize(472, 317);

    // activated is emitted for a choice by the user, not for setCurrentIndex, so Load and
    // AddSchedule call ShowSchedule themselves.
    connect(ComboSchedule, &QComboBox::activated, this,
            [this](int index) { ShowSchedule(ComboSchedule->itemText(index)); });
    connect(cmdNew, &QPushButton::clicked, this, &frmSchedule::OpenNewSchedule);
    connect(cmdSave, &QPushButton::clicked, this, &frmSchedule::Save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSchedule::Cancel);
    // clicked, unlike toggled, is not emitted by setChecked, so ShowRecurrence can check an option
    // without running these handlers.
    connect(OptionEveryDay, &QRadioButton::clicked, this, [this] { SetDayBoxes(kAllDays, false); });
    connect(OptionWeekDay, &QRadioButton::clicked, this, [this] { SetDayBoxes(kMondayToFriday, false); });
    // Custom brings back the custom days last loaded or saved, not boxes ticked since then.
    connect(OptionCustom, &QRadioButton::clicked, this, [this] { SetDayBoxes(DaysOfCode(m_customDayCode), true); });
    ComboSchedule->installEventFilter(this);
    txtDesc->installEventFilter(this);
    txtInterval->installEventFilter(this);
}

// Defaulted here and not in the header, where ScheduleStore is only declared: unique_ptr needs the
// complete type to delete it.
frmSchedule::~frmSchedule() = default;

bool frmSchedule::Load()
{
    try {
        m_connection = OpenPlanningDatabase(m_logon);
        m_store = std::make_unique<ScheduleStore>(m_connection);
        ComboSchedule->clear();
        ComboSchedule->addItems(m_store->ScheduleCodes());
    } catch (const std::exception &error) {
        // The store was built on the connection, so it goes first. After a failure the editor
        // holds neither, and Load can be tried again.
        m_store.reset();
        m_connection.close();
        m_prompter.Show(ErrorText(error), Icon::Critical);
        return false;
    }
    // Load can run more than once on the same window, so the lists are emptied before they are
    // filled. They must be filled before ShowSchedule, since setCurrentText on a list that is not
    // editable can only select an existing entry.
    for (QComboBox *list : {ComboIntType, ComboSMethod, ComboRMethod, ComboEMethod})
        list->clear();
    ComboIntType->addItems({UnitText(ScheduleCodes::kMinutes), UnitText(ScheduleCodes::kHours)});
    for (QComboBox *methods : {ComboSMethod, ComboRMethod, ComboEMethod})
        FillMethods(methods);
    ClearSavedState();
    m_cancelled = false;
    if (ComboSchedule->count() > 0) {
        ComboSchedule->setCurrentIndex(0);
        ShowSchedule(ComboSchedule->itemText(0));
    }
    return true;
}

void frmSchedule::ClearSavedState()
{
    m_saved = SavedState{};
    m_saved.start = Minute(DTPickerStart->time());
    m_saved.end = Minute(DTPickerEnd->time());
    m_saved.interval = QStringLiteral("0");
}

// The values initialise SavedState by position, so their order must follow its fields; two texts
// in the wrong places would still compile.
frmSchedule::SavedState frmSchedule::ShownState() const
{
    return {txtDesc->text(),
            Minute(DTPickerStart->time()),
            txtInterval->text(),
            ComboIntType->currentText(),
            Minute(DTPickerEnd->time()),
            {ComboSMethod->currentText(), ComboRMethod->currentText(), ComboEMethod->currentText()},
            GetDayCode()};
}

// The snapshot is taken from the controls and not from the record read, so a value the controls
// shorten does not count as an edit: a stored description of 50 characters is shown, and kept
// here, as 45.
void frmSchedule::KeepSavedState()
{
    m_saved = ShownState();
}

// Reads the record before touching a control, then fills them all and takes the snapshot last, so
// that the filling itself is not seen as a change. A missing store is reported in the same way as
// an unknown code.
void frmSchedule::ShowSchedule(const QString &code)
{
    std::optional<ScheduleRecord> schedule;
    try {
        schedule = m_store ? m_store->ReadSchedule(code) : std::nullopt;
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), Icon::Critical);
        return;
    }
    if (!schedule) {
        m_prompter.Show(QStringLiteral("Schedule Not found!!"), Icon::Information);
        return;
    }
    txtDesc->setText(schedule->description);
    DTPickerStart->setTime(schedule->startTime);
    txtInterval->setText(QString::number(schedule->repeatInterval));
    ComboIntType->setCurrentText(UnitText(schedule->intervalUnit));
    DTPickerEnd->setTime(schedule->endTime);
    const auto methodText = [](bool changedData) {
        return MethodText(changedData ? ScheduleCodes::kChangedData : ScheduleCodes::kFullTable);
    };
    ComboSMethod->setCurrentText(methodText(schedule->startMethod));
    ComboRMethod->setCurrentText(methodText(schedule->repeatMethod));
    ComboEMethod->setCurrentText(methodText(schedule->endMethod));
    // Negative values are custom day codes. For the others the remembered code goes back to 0, so
    // the custom days of the schedule shown before do not turn up when Custom is clicked.
    m_customDayCode = schedule->recurrenceType < 0 ? schedule->recurrenceType : 0;
    ShowRecurrence(schedule->recurrenceType);
    KeepSavedState();
}

// Sets the boxes itself because checking an option from code does not emit clicked. Any code other
// than the two fixed ones is shown as Custom, the one option that leaves the boxes open for
// editing.
void frmSchedule::ShowRecurrence(std::int16_t dayCode)
{
    if (dayCode == DayCode::kEveryday) {
        OptionEveryDay->setChecked(true);
        SetDayBoxes(kAllDays, false);
    } else if (dayCode == DayCode::kWeekdays) {
        OptionWeekDay->setChecked(true);
        SetDayBoxes(kMondayToFriday, false);
    } else {
        OptionCustom->setChecked(true);
        SetDayBoxes(DaysOfCode(dayCode), true);
    }
}

void frmSchedule::SetDayBoxes(const WeekDays &days, bool enabled)
{
    for (std::size_t i = 0; i < CheckDays.size(); ++i) {
        CheckDays[i]->setChecked(days[i]);
        CheckDays[i]->setEnabled(enabled);
    }
}

// The option decides, and the boxes are read only when neither fixed option is checked. That
// includes the state before any schedule has been shown, when no option is checked yet.
std::int16_t frmSchedule::GetDayCode() const
{
    if (OptionEveryDay->isChecked())
        return DayCode::kEveryday;
    if (OptionWeekDay->isChecked())
        return DayCode::kWeekdays;
    WeekDays days{};
    for (std::size_t i = 0; i < CheckDays.size(); ++i)
        days[i] = CheckDays[i]->isChecked();
    return CustomDayCode(days);
}

ScheduleRecord frmSchedule::ShownSchedule() const
{
    ScheduleRecord schedule;
    schedule.code = ComboSchedule->currentText();
    schedule.description = txtDesc->text();
    schedule.recurrenceType = GetDayCode();
    schedule.startTime = Minute(DTPickerStart->time());
    // The record holds each method as a flag, where true means changed data; ShowSchedule turns
    // the flag back into the list's text.
    schedule.startMethod = MethodCode(ComboSMethod->currentText()) == ScheduleCodes::kChangedData;
    schedule.repeatInterval = txtInterval->text().toInt();
    schedule.intervalUnit = UnitCode(ComboIntType->currentText());
    // Derived from the two fields set just above, so it must come after them.
    schedule.repeatMinutes = RepeatMinutes(schedule.repeatInterval, schedule.intervalUnit);
    schedule.repeatMethod = MethodCode(ComboRMethod->currentText()) == ScheduleCodes::kChangedData;
    schedule.endTime = Minute(DTPickerEnd->time());
    schedule.endMethod = MethodCode(ComboEMethod->currentText()) == ScheduleCodes::kChangedData;
    return schedule;
}

bool frmSchedule::Save()
{
    const ScheduleRecord schedule = ShownSchedule();
    // Equal times pass, so 08:00 to 08:00 is accepted, while 22:00 to 06:00 is refused: a schedule
    // cannot run past midnight.
    if (schedule.endTime < schedule.startTime) {
        m_prompter.Show(QStringLiteral("Last Sync must be later then First Sync."), Icon::Exclamation);
        return false;
    }
    bool stored = false;
    try {
        stored = m_store && m_store->UpdateSchedule(schedule);
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), Icon::Critical);
        return false;
    }
    if (!stored) {
        m_prompter.Show(QStringLiteral("Schedule Not found!!"), Icon::Information);
        return false;
    }
    // Remembered so that Custom returns to these days after a fixed option was tried. Saving with
    // a fixed option leaves the earlier custom code in place.
    if (schedule.recurrenceType < 0)
        m_customDayCode = schedule.recurrenceType;
    emit ScheduleUpdated(schedule.code);
    KeepSavedState();
    return true;
}

// Compares values and does not track edits, so an interval changed from 15 to 20 and back to 15
// raises no question.
void frmSchedule::CheckChangedAndAsk()
{
    if (ShownState() == m_saved)
        return;
    if (m_prompter.AskYesNo(QStringLiteral("Synchronization Schedule is changed. Do you want to save?")))
        Save();
}

// Looks through the list first and asks the database only for a code that is not there. On success
// the new schedule becomes the one shown, with a fresh snapshot.
bool frmSchedule::AddSchedule(const QString &code, const QString &description)
{
    const QString wanted = code.trimmed().toUpper();
    for (int i = 0; i < ComboSchedule->count(); ++i) {
        if (ComboSchedule->itemText(i).trimmed() == wanted)
            return true;
    }
    try {
        if (!m_store || !m_store->InsertSchedule(wanted, description.trimmed(), QTime::currentTime()))
            return true; // stored by someone else meanwhile
    } catch (const std::exception &error) {
        m_prompter.Show(ErrorText(error), Icon::Critical);
        return false;
    }
    int position = 0;
    // Stops at the first entry not below the new code: with A and C listed, B goes to position 1,
    // and a code above them all goes to the end. This relies on the list being in ascending order.
    while (position < ComboSchedule->count() && ComboSchedule->itemText(position) < wanted)
        ++position;
    ComboSchedule->insertItem(position, wanted);
    ComboSchedule->setCurrentIndex(position);
    // Read back from the database, so the controls show the values that were stored for the new
    // schedule.
    ShowSchedule(wanted);
    emit NewScheduleAdded(wanted);
    return false;
}

void frmSchedule::OpenNewSchedule()
{
    // Asked before the dialog opens, because a successful AddSchedule replaces the contents of the
    // controls.
    CheckChangedAndAsk();
    frmSched dialog(
        m_prompter, [this](const QString &code, const QString &description) { return AddSchedule(code, description); },
        this);
    dialog.exec();
}

bool frmSchedule::CheckDescription()
{
    if (!txtDesc->text().trimmed().isEmpty())
        return true;
    m_prompter.Show(kFillDescription, Icon::Exclamation);
    return false;
}

// With the validator on the box, typed text fails here when it is empty; 0 is a number and passes.
bool frmSchedule::CheckInterval()
{
    bool number = false;
    txtInterval->text().toInt(&number);
    if (number)
        return true;
    m_prompter.Show(QStringLiteral("Invalid Value"), Icon::Information);
    return false;
}

bool frmSchedule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboSchedule && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // The press is seen before the list reacts to it, so the question still concerns the
        // schedule shown. Returning false then lets the list handle the press.
        CheckChangedAndAsk();
        return false;
    }
    if (event->type() == QEvent::FocusIn && (watched == txtDesc || watched == txtInterval)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Delayed until the current event is done, since a mouse click that gives the focus would
        // otherwise place the cursor and undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // Leaving a box with a wrong value keeps the focus there; Cancel leaves freely.
    if (event->type() == QEvent::FocusOut && !m_checkingFocus && (watched == txtDesc || watched == txtInterval)
        && QApplication::focusWidget() != cmdCancel) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The message shown by a failed check can move the focus again; the flag keeps that from
        // starting a second check inside the first.
        m_checkingFocus = true;
        const bool valid = box == txtDesc ? CheckDescription() : CheckInterval();
        m_checkingFocus = false;
        // The focus change is still under way here, so the box takes the focus back once it has
        // finished.
        if (!valid)
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmSchedule::Cancel()
{
    emit ScheduleClosed();
    // Must be set before close(), whose closeEvent reads it to skip the question about unsaved
    // edits.
    m_cancelled = true;
    close();
}

// The question comes first because saving needs the store, which is then dropped before its
// connection. The flag is cleared so that a later close by the close box asks again.
void frmSchedule::closeEvent(QCloseEvent *event)
{
    if (!m_cancelled)
        CheckChangedAndAsk();
    m_cancelled = false;
    m_store.reset();
    m_connection.close();
    event->accept();
}

} // namespace syncserver
