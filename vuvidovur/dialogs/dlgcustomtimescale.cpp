/*
 * Lets the user edit the two scales, the minor scale's ticks and count, and the start of a chart
 * view through public members that the opener fills first. OnInitDialog copies the members into
 * the controls once, with signals blocked so that the filling does not write back. After that the
 * unit, format and start members follow each change at once, while ticks and count are copied only
 * when accept has checked them. An opener should therefore use the members only after OK, since
 * Cancel does not put the old values back.
 */
#include "vuvidovur/dialogs/dlgcustomtimescale.h"

#include "platform/core/localeformats.h"
#include "vuvidovur/dialogs/timescalechoices.h"
#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kStartLabel = 59231;
constexpr int kMajorUnitLabel = 59232;
constexpr int kMajorFormatLabel = 59233;
constexpr int kMinorUnitLabel = 59234;
constexpr int kMinorFormatLabel = 59235;
constexpr int kCountLabel = 59236;
constexpr int kTicksLabel = 59237;
constexpr int kInvalidData = 59434;

// An invalid value falls back to 30 December 1899, the zero day of OLE dates; TimeOf falls back to
// midnight in the same way.
QDate DateOf(const core::OleDateTime &value)
{
    return value.isValid() ? QDate(value.year(), value.month(), value.day()) : QDate(1899, 12, 30);
}

QTime TimeOf(const core::OleDateTime &value)
{
    return value.isValid() ? QTime(value.hour(), value.minute(), value.second()) : QTime(0, 0);
}

QComboBox *NewFormatBox()
{
    auto *box = new QComboBox;
    box->setEditable(true);
    // Enter must not add the typed text to the list, because the position in the list is the
    // format index that the members store.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLineEdit *NewDigitsBox()
{
    auto *edit = new QLineEdit;
    // At most nine digits, so the largest entry, 999999999, still fits the int that accept
    // converts to. An empty box is allowed and converts to 0.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edit));
    return edit;
}

} // namespace

CDlgCustomTimescale::CDlgCustomTimescale(QWidget *parent, MessageFunction showMessage)
    : QDialog(parent)
    , m_date(core::OleDateTime::currentLocal())
    , m_time(core::OleDateTime::currentLocal())
    , m_showMessage(std::move(showMessage))
    , m_majorUnit(new QComboBox)
    , m_majorFormat(NewFormatBox())
    , m_minorUnit(new QComboBox)
    , m_minorFormat(NewFormatBox())
    , m_datePicker(new QDateEdit)
    , m_timePicker(new QTimeEdit)
    , m_ticks(NewDigitsBox())
    , m_count(NewDigitsBox())
{
    if (!m_showMessage)
        m_showMessage = [this](int id) { QMessageBox::warning(this, windowTitle(), LoadResourceString(id)); };
    setWindowTitle(QStringLiteral("Custom Timescale"));
    m_datePicker->setAlignment(Qt::AlignRight);
    m_datePicker->setDisplayFormat(core::ShortDatePattern());
    m_timePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto *start = new QHBoxLayout;
    start->addWidget(m_datePicker);
    start->addWidget(m_timePicker);
    auto *startForm = new QFormLayout;
    startForm->addRow(LoadResourceString(kStartLabel), start);

    auto *major = new QGroupBox(tr("Major Scale"));
    auto *majorForm = new QFormLayout(major);
    majorForm->addRow(LoadResourceString(kMajorUnitLabel), m_majorUnit);
    majorForm->addRow(LoadResourceString(kMajorFormatLabel), m_majorFormat);
    auto *minor = new QGroupBox(tr("Minor Scale"));
    auto *minorForm = new QFormLayout(minor);
    minorForm->addRow(LoadResourceString(kMinorUnitLabel), m_minorUnit);
    minorForm->addRow(LoadResourceString(kMinorFormatLabel), m_minorFormat);
    minorForm->addRow(LoadResourceString(kTicksLabel), m_ticks);
    minorForm->addRow(LoadResourceString(kCountLabel), m_count);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgCustomTimescale::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgCustomTimescale::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(startForm);
    layout->addWidget(major);
    layout->addWidget(minor);
    layout->addWidget(buttons);

    // The activated signal comes only from a choice by the user. Setting an index in code
    // therefore does not run the unit handlers, which would reset the format.
    connect(m_majorUnit, &QComboBox::activated, this, &CDlgCustomTimescale::OnMajorUnitChange);
    connect(m_minorUnit, &QComboBox::activated, this, &CDlgCustomTimescale::OnMinorUnitChange);
    connect(m_majorFormat, &QComboBox::activated, this, [this](int index) { m_nMajorFormat = index; });
    connect(m_minorFormat, &QComboBox::activated, this, [this](int index) { m_nMinorFormat = index; });
    // Typing can also end on the text of a listed format, so the index is looked up again on each
    // edit and becomes -1 while nothing matches.
    connect(m_majorFormat, &QComboBox::editTextChanged, this, [this] { m_nMajorFormat = TypedFormat(*m_majorFormat); });
    connect(m_minorFormat, &QComboBox::editTextChanged, this, [this] { m_nMinorFormat = TypedFormat(*m_minorFormat); });
    connect(m_datePicker, &QDateEdit::dateChanged, this, &CDlgCustomTimescale::OnStartChange);
    connect(m_timePicker, &QTimeEdit::timeChanged, this, &CDlgCustomTimescale::OnStartChange);
}

// Only the first showing fills the controls; hiding the dialog and showing it again keeps what the
// user entered.
void CDlgCustomTimescale::showEvent(QShowEvent *event)
{
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDlgCustomTimescale::OnInitDialog()
{
    // Set here and not in showEvent, so a caller that ran this directly does not get the controls
    // filled again on the first show.
    m_bInitialised = true;
    FillUnitList(*m_majorUnit);
    FillUnitList(*m_minorUnit);
    ShowCurrentScales();
    // The blockers matter most for the two pickers. An unblocked setDate would run OnStartChange,
    // which overwrites m_time with the time picker's old value before the next line has read it.
    const QSignalBlocker quietTicks(m_ticks), quietCount(m_count), quietDate(m_datePicker), quietTime(m_timePicker);
    m_ticks->setText(m_strTicks);
    m_count->setText(m_strCount);
    m_datePicker->setDate(DateOf(m_date));
    m_timePicker->setTime(TimeOf(m_time));
    // With the signals blocked nothing has computed m_start yet, so it is done once both pickers
    // are set.
    OnStartChange();
}

void CDlgCustomTimescale::FillUnitList(QComboBox &box)
{
    const QSignalBlocker quiet(box);
    box.clear();
    for (int id : ScaleUnitStringIds())
        box.addItem(LoadResourceString(id));
}

void CDlgCustomTimescale::FillFormatList(QComboBox &box, int unit)
{
    const QSignalBlocker quiet(box);
    box.clear();
    for (int id : ScaleFormatStringIds(unit))
        box.addItem(LoadResourceString(id));
    // Adding the first item to an empty combo box selects it, so the selection and the text are
    // cleared to leave the box blank.
    box.setCurrentIndex(-1);
    box.setEditText(QString());
}

// Gives the list position of the entry equal to the whole typed text, upper and lower case
// included, or -1 for none. Part of a format does not match.
int CDlgCustomTimescale::TypedFormat(const QComboBox &box)
{
    return box.findText(box.currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void CDlgCustomTimescale::ShowCurrentScales()
{
    const auto show = [](QComboBox &unitBox, QComboBox &formatBox, int unit, int format) {
        // The formats offered depend on the unit, so the list has to be filled before an index can
        // be selected in it. An index of -1 leaves the box blank.
        FillFormatList(formatBox, unit);
        const QSignalBlocker quietUnit(unitBox), quietFormat(formatBox);
        unitBox.setCurrentIndex(unit);
        formatBox.setCurrentIndex(format);
    };
    show(*m_majorUnit, *m_majorFormat, m_nMajorUnit, m_nMajorFormat);
    show(*m_minorUnit, *m_minorFormat, m_nMinorUnit, m_nMinorFormat);
}

void CDlgCustomTimescale::OnMajorUnitChange(int unit)
{
    m_nMajorUnit = unit;
    FillFormatList(*m_majorFormat, unit);
    // The refill sends no signal, so the index that belonged to the old unit's list has to be
    // replaced here.
    m_nMajorFormat = 0;
}

void CDlgCustomTimescale::OnMinorUnitChange(int unit)
{
    m_nMinorUnit = unit;
    FillFormatList(*m_minorFormat, unit);
    m_nMinorFormat = 0;
}

// Splits the start into three members. For 5 March 2024 and 14:30:00, m_date is that day at
// midnight, m_time is 14:30 on the OLE zero day, which is the fraction 14.5 / 24 or about 0.604,
// and m_start holds both.
void CDlgCustomTimescale::OnStartChange()
{
    const QDate date = m_datePicker->date();
    const QTime time = m_timePicker->time();
    m_date = core::OleDateTime::fromParts(date.year(), date.month(), date.day());
    m_time = core::OleDateTime::fromParts(1899, 12, 30, time.hour(), time.minute(), time.second());
    m_start =
        core::OleDateTime::fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

void CDlgCustomTimescale::accept()
{
    const int ticks = m_ticks->text().toInt();
    const int count = m_count->text().toInt();
    // The check comes before anything is stored: on failure the dialog stays open, m_strTicks and
    // m_strCount keep their old texts and the focus goes to the ticks.
    if (!CustomViewEndsInTime(m_nMinorUnit, m_datePicker->date().year(), ticks, count)) {
        m_showMessage(kInvalidData);
        m_ticks->setFocus();
        return;
    }
    // The texts are kept as typed, so "007" is not turned into "7".
    m_strTicks = m_ticks->text();
    m_strCount = m_count->text();
    OnStartChange();
    QDialog::accept();
}
