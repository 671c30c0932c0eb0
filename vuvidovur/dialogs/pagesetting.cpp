/*
 * Edits the general settings: the settings ID, paths, planning horizon and view options. User
 * input goes straight into m_values through the connections made in the constructor, so nothing
 * has to be gathered from the widgets later. ShowValues runs the other way and fills the widgets
 * from m_values without marking the page as modified. Choosing another ID changes no value here;
 * it is handed to m_reloadPages, and new values arrive through SetValues. Message boxes and file
 * dialogs are reached only through GeneralPageUi, so they can be replaced.
 */
#include "vuvidovur/dialogs/pagesetting.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/codedcombo.h"
#include "vuvidovur/links/erpconfigfile.h"
#include "vuvidovur/resources/stringtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {

using R = UserSettingsRec;

constexpr int kIdLabel = 59302;
constexpr int kNoIdChosen = 59303;
constexpr int kConfigFileFilter = 59569;

// An invalid value becomes 30 December 1899, day zero of OLE dates, because the picker needs some
// valid date to show.
QDate DateOf(const core::OleDateTime &value)
{
    return value.isValid() ? QDate(value.year(), value.month(), value.day()) : QDate(1899, 12, 30);
}

// Seconds are dropped, as the pickers show only HH:mm; an invalid value shows as midnight.
QTime TimeOf(const core::OleDateTime &value)
{
    return value.isValid() ? QTime(value.hour(), value.minute()) : QTime(0, 0);
}

// A time of day as the page stores it: hour and minute on 1 January 2000.
core::OleDateTime StoredTime(const QTime &time)
{
    return core::OleDateTime::fromParts(2000, 1, 1, time.hour(), time.minute(), 0);
}

// "Name|pattern|Name|pattern|" as a file dialog's filter, one name per line.
QString FileDialogFilter(const QString &filter)
{
    // For example "A (*.x)|*.x|B|*.y|" splits into four parts, the empty one after the last bar
    // being skipped. "A (*.x)" already contains its pattern and stays as it is, while B gains one,
    // giving "A (*.x);;B(*.y)". A last name without a pattern is left out by the loop's bound.
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i] + (parts[i].contains(parts[i + 1]) ? QString() : u'(' + parts[i + 1] + u')');
    return names.join(QStringLiteral(";;"));
}

} // namespace

// The functions keep the bare parent pointer, so the parent must outlive their use.
GeneralPageUi GeneralPageUi::Standard(QWidget *parent)
{
    GeneralPageUi ui;
    ui.showMessage = [parent](int id) { QMessageBox::information(parent, QString(), LoadResourceString(id)); };
    ui.editErpConfigFile = [](const QString &path) {
        vuvidovur::links::CErpConfigFile config;
        // The order of the conditions matters: the editor opens only after a successful load, and
        // the file is written only when the editor returns true.
        if (config.LoadConfigFile(path) && config.EditConfig())
            config.SaveConfigFile(path);
    };
    ui.chooseErpConfigFile = [parent](const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), FileDialogFilter(filter));
    };
    return ui;
}

CPageSetting::CPageSetting(CVuvidovurDoc &document, GeneralPageUi ui, QWidget *parent)
    : CSettingsPage(SettingsPage::General, parent)
    , m_document(document)
    , m_ui(std::move(ui))
    , m_idBox(new QComboBox)
    , m_description(new QLineEdit)
    , m_path(new QLineEdit)
    , m_browse(new QPushButton(QStringLiteral("...")))
    , m_version(new QComboBox)
    , m_startDate(new QDateEdit)
    , m_endDate(new QDateEdit)
    , m_todayStart(new QTimeEdit)
    , m_todayEnd(new QTimeEdit)
    , m_horizon(new QComboBox)
    , m_useTimes(new QCheckBox(QStringLiteral("Use Times for Today Timescale")))
    , m_view(new QComboBox)
    , m_timescale(new QComboBox)
    , m_sortOrder(new QComboBox)
    , m_colorProcedure(new QComboBox)
    , m_grid(new QComboBox)
    , m_wizardPath(new QLineEdit)
    , m_engineMachine(new QLineEdit)
{
    setWindowTitle(QStringLiteral("General"));
    for (QDateEdit *picker : {m_startDate, m_endDate})
        picker->setCalendarPopup(true);
    for (QTimeEdit *picker : {m_todayStart, m_todayEnd})
        picker->setDisplayFormat(QStringLiteral("HH:mm"));

    auto *settings = new QGroupBox(QStringLiteral("Settings"));
    auto *settingsForm = new QFormLayout(settings);
    settingsForm->addRow(LoadResourceString(kIdLabel), m_idBox);
    settingsForm->addRow(QStringLiteral("Description"), m_description);
    auto *path = new QHBoxLayout;
    path->addWidget(m_path, 1);
    path->addWidget(m_browse);
    settingsForm->addRow(QStringLiteral("RZ Path"), path);
    settingsForm->addRow(QStringLiteral("Version"), m_version);

    auto *horizon = new QGroupBox(QStringLiteral("Planning Horizon"));
    auto *horizonForm = new QFormLayout(horizon);
    horizonForm->addRow(QStringLiteral("Start Date"), m_startDate);
    horizonForm->addRow(QStringLiteral("End Date"), m_endDate);
    horizonForm->addRow(QStringLiteral("Today Start Time"), m_todayStart);
    horizonForm->addRow(QStringLiteral("Today End Time"), m_todayEnd);
    horizonForm->addRow(QStringLiteral("Planning Horizon"), m_horizon);
    horizonForm->addRow(m_useTimes);

    auto *view = new QGroupBox(QStringLiteral("View Options"));
    auto *viewForm = new QFormLayout(view);
    viewForm->addRow(QStringLiteral("View"), m_view);
    viewForm->addRow(QStringLiteral("Timescale"), m_timescale);
    viewForm->addRow(QStringLiteral("Sort Order"), m_sortOrder);
    viewForm->addRow(QStringLiteral("Color Procedure"), m_colorProcedure);
    viewForm->addRow(QStringLiteral("Grid Interval in Today Timescale (Min)"), m_grid);

    auto *assistant = new QGroupBox(QStringLiteral("Tarvex Assistant"));
    auto *assistantForm = new QFormLayout(assistant);
    assistantForm->addRow(QStringLiteral("Wizard Path"), m_wizardPath);
    assistantForm->addRow(QStringLiteral("Engine Machine Name"), m_engineMachine);

    auto *layout = new QVBoxLayout(this);
    for (QGroupBox *group : {settings, horizon, view, assistant})
        layout->addWidget(group);
    layout->addStretch();

    connect(m_idBox, &QComboBox::activated, this, &CPageSetting::OnIdChosen);
    connect(m_browse, &QPushButton::clicked, this, &CPageSetting::OnConfigFileButton);
    // Each widget is tied to its column by a pointer to member, so a new plain list or text field
    // needs one line here, plus its part in ShowValues and, for a list, in OnInitDialog.
    ConnectList(*m_version, &R::vers);
    ConnectList(*m_horizon, &R::plmd);
    ConnectList(*m_view, &R::vidt);
    ConnectList(*m_timescale, &R::vitt);
    ConnectList(*m_sortOrder, &R::dspr);
    ConnectList(*m_colorProcedure, &R::crla);
    ConnectList(*m_grid, &R::grid);
    ConnectText(*m_description, &R::dsca);
    ConnectText(*m_path, &R::rzpa);
    ConnectText(*m_wizardPath, &R::txapath);
    ConnectText(*m_engineMachine, &R::txaEngineMachine);
    // The horizon covers whole days: the start is stored as 00:00:00 here and the end as 23:59:59
    // below, so the last day counts in full.
    connect(m_startDate, &QDateEdit::userDateChanged, this, [this](const QDate &date) {
        m_values.pbst = core::OleDateTime::fromParts(date.year(), date.month(), date.day(), 0, 0, 0);
        SetModified();
    });
    connect(m_endDate, &QDateEdit::userDateChanged, this, [this](const QDate &date) {
        m_values.pbet = core::OleDateTime::fromParts(date.year(), date.month(), date.day(), 23, 59, 59);
        SetModified();
    });
    connect(m_todayStart, &QTimeEdit::userTimeChanged, this, [this](const QTime &time) {
        m_values.tost = StoredTime(time);
        SetModified();
    });
    connect(m_todayEnd, &QTimeEdit::userTimeChanged, this, [this](const QTime &time) {
        m_values.toet = StoredTime(time);
        SetModified();
    });
    connect(m_useTimes, &QCheckBox::clicked, this, [this](bool checked) {
        m_values.uset = checked ? 1 : 0;
        SetModified();
    });
}

// Listens to activated, which Qt emits only for a choice by the user, so SelectCode in ShowValues
// does not write back. The box is captured by reference; it is a child widget of the page and
// lives as long as the connection matters.
void CPageSetting::ConnectList(QComboBox &box, qint32 R::*column)
{
    connect(&box, &QComboBox::activated, this, [this, &box, column] {
        m_values.*column = ChosenCode(box);
        SetModified();
    });
}

void CPageSetting::ConnectText(QLineEdit &edit, QString R::*column)
{
    // textEdited, unlike textChanged, stays silent on setText, so showing values does not mark the
    // page as modified.
    connect(&edit, &QLineEdit::textEdited, this, [this, &edit, column] {
        m_values.*column = edit.text();
        SetModified();
    });
}

void CPageSetting::SetValues(const UserSettingsRec &values)
{
    CSettingsPage::SetValues(values);
    // Remembers the ID to save under apart from m_values. It is set nowhere else, so it changes
    // only when a whole new record comes in.
    m_strSaveId = values.seco;
    if (IsCreated())
        ShowValues();
}

void CPageSetting::GetValues(UserSettingsRec &values) const
{
    CSettingsPage::GetValues(values);
    // Comes after the base call, so that the remembered ID is what the caller finds in seco.
    values.seco = m_strSaveId;
}

void CPageSetting::OnInitDialog()
{
    // The boxes must have their items before ShowValues at the end can select the stored codes in
    // them.
    FillCodedCombo(*m_version, VersionItems());
    FillCodedCombo(*m_view, ViewItems());
    FillCodedCombo(*m_timescale, TimescaleItems());
    FillCodedCombo(*m_sortOrder, SortOrderItems());
    FillCodedCombo(*m_colorProcedure, ColorProcedureItems());
    FillCodedCombo(*m_grid, GridIntervalItems(), ItemOrder::ByText);
    FillCodedCombo(*m_horizon, PlanningHorizonItems(), ItemOrder::ByText);
    m_document.ReloadSettingCodes();
    // Read after the reload, to offer the current IDs. Sorting works on a copy and leaves the
    // document's own order alone.
    QStringList codes = m_document.m_settingCodes;
    codes.sort(Qt::CaseInsensitive);
    const QSignalBlocker quiet(m_idBox);
    m_idBox->clear();
    m_idBox->addItems(codes);
    ShowValues();
}

void CPageSetting::ShowValues()
{
    // The date and time pickers emit their user...Changed signals on setDate and setTime too.
    // Unblocked, they would write the shown value back, turning an invalid date into 30 December
    // 1899 or cutting off seconds, and mark the page as modified.
    const QSignalBlocker quietStart(m_startDate), quietEnd(m_endDate), quietTodayStart(m_todayStart),
        quietTodayEnd(m_todayEnd);
    SelectCode(*m_version, m_values.vers);
    SelectCode(*m_view, m_values.vidt);
    SelectCode(*m_timescale, m_values.vitt);
    SelectCode(*m_sortOrder, m_values.dspr);
    SelectCode(*m_colorProcedure, m_values.crla);
    SelectCode(*m_grid, m_values.grid);
    SelectCode(*m_horizon, m_values.plmd);
    m_description->setText(m_values.dsca);
    m_path->setText(m_values.rzpa);
    m_wizardPath->setText(m_values.txapath);
    m_engineMachine->setText(m_values.txaEngineMachine);
    m_startDate->setDate(DateOf(m_values.pbst));
    m_endDate->setDate(DateOf(m_values.pbet));
    m_todayStart->setTime(TimeOf(m_values.tost));
    m_todayEnd->setTime(TimeOf(m_values.toet));
    // Any value other than zero counts as ticked, while a click stores just 1 or 0.
    m_useTimes->setChecked(m_values.uset != 0);
    // Finds the first ID that starts with seco, ignoring case. Without a match the index stays -1,
    // which leaves the box with no selection instead of the first item that filling it had
    // selected.
    int shown = -1;
    for (int i = 0; i < m_idBox->count() && shown < 0; ++i)
        if (m_idBox->itemText(i).startsWith(m_values.seco, Qt::CaseInsensitive))
            shown = i;
    const QSignalBlocker quiet(m_idBox);
    m_idBox->setCurrentIndex(shown);
}

void CPageSetting::OnIdChosen()
{
    const QString id = m_idBox->currentText();
    if (id.isEmpty()) {
        m_ui.showMessage(kNoIdChosen);
        m_idBox->setFocus();
        return;
    }
    // The callback may be unset, and calling an empty std::function would throw.
    if (m_reloadPages)
        m_reloadPages(id);
    SetModified();
}

void CPageSetting::OnConfigFileButton()
{
    // Reads the column, not the edit, which is the same text because ConnectText copies each
    // keystroke. A path of blanks alone counts as empty and leads to the file dialog instead of
    // the editor.
    const QString path = m_values.rzpa.trimmed();
    if (!path.isEmpty()) {
        m_ui.editErpConfigFile(path);
    } else {
        const QString chosen = m_ui.chooseErpConfigFile(LoadResourceString(kConfigFileFilter));
        if (!chosen.isEmpty()) {
            m_path->setText(chosen);
            // Stored by hand because setText does not emit textEdited, so the connection would not
            // pick up the new path.
            m_values.rzpa = chosen;
        }
    }
    SetModified();
}
