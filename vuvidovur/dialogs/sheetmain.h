#pragma once

#include "vuvidovur/dialogs/pagesetting.h"
#include "vuvidovur/dialogs/propertygrid.h"
#include "vuvidovur/records/usersettings.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <vector>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class CPageFlashingBackGround;
class CPageOrder;
class CPagePlan;
class CPagePriorityServiceType;
class CPageSelection;
class CSettingsPage;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

// What the settings sheet asks of the world outside it; tests answer from a script.
struct SettingsSheetUi
{
    GeneralPageUi general;
    vuvidovur::settingsui::ColorChooser chooseColor;
    // The moment at which a save computes the relative horizon.
    std::function<QDateTime()> now;

    // The program's message boxes and dialogs, and the clock.
    static SettingsSheetUi Standard(QWidget *parent);
};

// "User Settings": the pages of one settings ID in a modal sheet with OK, Cancel and Apply. OK
// and Apply merge the pages' values into the record as stored and save it; a save that fails
// says so and the values stay in the sheet.
class CSheetMain : public QDialog
{
    Q_OBJECT
public:
    CSheetMain(int mode, vuvidovur::database::CVuvidovurDoc &document, const SettingsSheetUi &ui);
    ~CSheetMain() override;

    int m_nMode;

    // Hands each page its columns of the record.
    void SetPageValues(const vuvidovur::records::UserSettingsRec &values);
    // The General page chose another settings ID: every page shows that ID's record.
    void ReloadPages(const QString &id);
    // The Apply button: saves and stays open.
    void OnApplyNow();

    std::vector<CSettingsPage *> Pages() const { return m_pages; }
    CPageSetting *GeneralPage() { return m_general; }
    CPageOrder *OrderPage() { return m_order; }
    CPagePlan *PlanPage() { return m_plan; }
    CPageSelection *SelectionPage() { return m_selection; }
    CPageFlashingBackGround *RefreshPage() { return m_refresh; }
    CPagePriorityServiceType *ColorsPage() { return m_colors; }
    QTabWidget &Tabs() { return *m_tabs; }
    QPushButton &ApplyButton();
    // Makes the page with this tab position the current page.
    void ShowPage(int index);

public slots:
    void accept() override;

private:
    template<typename Page, typename... Args>
    Page *AddPage(Args &&...args);
    void OnModifiedChanged();
    // Saves the pages' values; false when the save failed (the dispatcher has been told).
    bool Commit();
    bool Save(const vuvidovur::records::UserSettingsRec &record);

    vuvidovur::database::CVuvidovurDoc &m_document;
    SettingsSheetUi m_ui;
    QTabWidget *m_tabs;
    QDialogButtonBox *m_buttons;
    std::vector<CSettingsPage *> m_pages;
    CPageSetting *m_general = nullptr;
    CPageOrder *m_order = nullptr;
    CPagePlan *m_plan = nullptr;
    CPageSelection *m_selection = nullptr;
    CPageFlashingBackGround *m_refresh = nullptr;
    CPagePriorityServiceType *m_colors = nullptr;
};

// Runs the settings sheet for one settings ID.
class CUserSettingsEditor
{
public:
    static constexpr int Saved = 1;
    static constexpr int NotSaved = 2;

    // Runs the sheet modally; tests drive it instead and return the dialog's result.
    using SheetRunner = std::function<int(CSheetMain &sheet)>;

    explicit CUserSettingsEditor(SettingsSheetUi ui, SheetRunner run = {});
    virtual ~CUserSettingsEditor();

    // Saved when the dispatcher closed the sheet with OK and the record was saved, NotSaved any
    // other way (what Apply saved before stays saved). `reserved` is not used.
    int ShowSettingsSheet(const QString &id, int mode, int reserved, vuvidovur::database::CVuvidovurDoc &document);

private:
    SettingsSheetUi m_ui;
    SheetRunner m_run;
};
