#pragma once

#include "vuvidovur/dialogs/settingspage.h"

#include <QString>

#include <functional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// What the General page asks of the world outside the sheet; tests answer from a script.
struct GeneralPageUi
{
    // A message of the string table.
    std::function<void(int stringId)> showMessage;
    // Opens the ERP client configuration file in the ERP client's configuration editor and saves
    // it back when the dispatcher confirms; failures end quietly.
    std::function<void(const QString &path)> editErpConfigFile;
    // The open-file dialog for a configuration file with the filter text given ("Name|pattern|");
    // empty when cancelled.
    std::function<QString(const QString &filter)> chooseErpConfigFile;

    // The program's message box, the ERP client's configuration object and the file dialog.
    static GeneralPageUi Standard(QWidget *parent);
};

// "General": the settings ID being edited (another can be chosen), its description, the ERP
// version and client configuration file, the planning horizon, the view options and the planning
// assistant's wizard path and engine machine.
class CPageSetting : public CSettingsPage
{
    Q_OBJECT
public:
    CPageSetting(vuvidovur::database::CVuvidovurDoc &document, GeneralPageUi ui, QWidget *parent = nullptr);

    // Shown at once when the page exists; both the shown ID and the ID to save under become seco.
    void SetValues(const vuvidovur::records::UserSettingsRec &values) override;
    // seco is the ID to save under.
    void GetValues(vuvidovur::records::UserSettingsRec &values) const override;
    void GetSettingsId(QString &id) const { id = m_strSaveId; }

    // The sheet reloads every page from another settings ID.
    std::function<void(const QString &id)> m_reloadPages;

    QComboBox &IdBox() { return *m_idBox; }
    QLineEdit &DescriptionEdit() { return *m_description; }
    QLineEdit &PathEdit() { return *m_path; }
    QPushButton &BrowseButton() { return *m_browse; }
    QComboBox &VersionBox() { return *m_version; }
    QDateEdit &StartDatePicker() { return *m_startDate; }
    QDateEdit &EndDatePicker() { return *m_endDate; }
    QTimeEdit &TodayStartPicker() { return *m_todayStart; }
    QTimeEdit &TodayEndPicker() { return *m_todayEnd; }
    QComboBox &HorizonBox() { return *m_horizon; }
    QCheckBox &UseTimesBox() { return *m_useTimes; }
    QComboBox &ViewBox() { return *m_view; }
    QComboBox &TimescaleBox() { return *m_timescale; }
    QComboBox &SortOrderBox() { return *m_sortOrder; }
    QComboBox &ColorProcedureBox() { return *m_colorProcedure; }
    QComboBox &GridBox() { return *m_grid; }
    QLineEdit &WizardPathEdit() { return *m_wizardPath; }
    QLineEdit &EngineMachineEdit() { return *m_engineMachine; }

protected:
    void OnInitDialog() override;
    void ShowValues() override;

private:
    void OnIdChosen();
    void OnConfigFileButton();
    void ConnectList(QComboBox &box, qint32 vuvidovur::records::UserSettingsRec::*column);
    void ConnectText(QLineEdit &edit, QString vuvidovur::records::UserSettingsRec::*column);

    vuvidovur::database::CVuvidovurDoc &m_document;
    GeneralPageUi m_ui;
    QString m_strSaveId;
    QComboBox *m_idBox;
    QLineEdit *m_description;
    QLineEdit *m_path;
    QPushButton *m_browse;
    QComboBox *m_version;
    QDateEdit *m_startDate;
    QDateEdit *m_endDate;
    QTimeEdit *m_todayStart;
    QTimeEdit *m_todayEnd;
    QComboBox *m_horizon;
    QCheckBox *m_useTimes;
    QComboBox *m_view;
    QComboBox *m_timescale;
    QComboBox *m_sortOrder;
    QComboBox *m_colorProcedure;
    QComboBox *m_grid;
    QLineEdit *m_wizardPath;
    QLineEdit *m_engineMachine;
};
