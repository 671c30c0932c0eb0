#pragma once

#include "syncserver/syncschedule.h"

#include "platform/odbc/connection.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace syncserver {

class LogonPrompter;
class ScheduleStore;
struct LogonState;

// The "New Schedule" dialog: a code of up to six characters, typed in upper case,
// and a description. OK asks the editor whether the code is taken.
class frmSched : public QDialog
{
    Q_OBJECT
public:
    // Answers true when the code is taken; otherwise stores the new schedule.
    using ScheduleAdded = std::function<bool(const QString &code, const QString &description)>;

    frmSched(LogonPrompter &prompter, ScheduleAdded scheduleAdded, QWidget *parent = nullptr);

    QLineEdit *txtSchedule;
    QLineEdit *txtDesc;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

private:
    void Ok();

    LogonPrompter &m_prompter;
    ScheduleAdded m_scheduleAdded;
};

// The schedule editor: choose a schedule, change its days, times and methods, save
// it, or create a new one. It works on a connection of its own, opened each time it
// is loaded; the console refreshes on each of its three events.
class frmSchedule : public QWidget
{
    Q_OBJECT
public:
    frmSchedule(const LogonState &logon, LogonPrompter &prompter, QWidget *parent = nullptr);
    ~frmSchedule() override;

    // Opens the editor's connection and shows the first schedule. False, after saying
    // why, when the connection cannot be opened.
    bool Load();

    QComboBox *ComboSchedule;
    QPushButton *cmdNew;
    QLineEdit *txtDesc;
    QTimeEdit *DTPickerStart;
    QComboBox *ComboSMethod;
    QLineEdit *txtInterval;
    QComboBox *ComboIntType;
    QComboBox *ComboRMethod;
    QTimeEdit *DTPickerEnd;
    QComboBox *ComboEMethod;
    QRadioButton *OptionEveryDay;
    QRadioButton *OptionWeekDay;
    QRadioButton *OptionCustom;
    std::array<QCheckBox *, 7> CheckDays{}; // Monday first
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

    // The day code of the options and boxes shown.
    std::int16_t GetDayCode() const;
    // Shows the schedule of a code from the database.
    void ShowSchedule(const QString &code);
    // Saves the schedule shown; false when it is refused or not stored.
    bool Save();
    // Adds a schedule (the New Schedule dialog's OK); true when the code is taken.
    bool AddSchedule(const QString &code, const QString &description);
    // The checks made when a box is left: false after saying what is wrong.
    bool CheckDescription();
    bool CheckInterval();
    // Asks whether unsaved edits are to be saved, and saves them on Yes.
    void CheckChangedAndAsk();

signals:
    void NewScheduleAdded(const QString &code);
    void ScheduleUpdated(const QString &code);
    void ScheduleClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SavedState
    {
        QString description;
        QTime start;
        QString interval;
        QString unit;
        QTime end;
        std::array<QString, 3> methods;
        std::int16_t dayCode = DayCode::kNoDay;

        friend bool operator==(const SavedState &, const SavedState &) = default;
    };

    SavedState ShownState() const;
    void KeepSavedState();
    void ClearSavedState();
    void ShowRecurrence(std::int16_t dayCode);
    void SetDayBoxes(const WeekDays &days, bool enabled);
    void OpenNewSchedule();
    void Cancel();
    ScheduleRecord ShownSchedule() const;

    const LogonState &m_logon;
    LogonPrompter &m_prompter;
    odbc::Connection m_connection;
    std::unique_ptr<ScheduleStore> m_store;
    std::int16_t m_customDayCode = 0;
    SavedState m_saved;
    bool m_cancelled = false;
    bool m_checkingFocus = false;
};

} // namespace syncserver
