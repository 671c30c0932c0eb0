/*
 * Builds the settings sheet, runs it and saves its values. CUserSettingsEditor loads the record of
 * one ID, hands it to the pages and opens the first one. OK and Apply both go through Commit,
 * which gathers the pages' values, merges them into a freshly read record, writes it and then
 * updates the document. The pages report changes by signal, and that decides whether Apply is
 * enabled.
 */
#include "vuvidovur/dialogs/sheetmain.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/pageflashingbackground.h"
#include "vuvidovur/dialogs/pageorder.h"
#include "vuvidovur/dialogs/pageplan.h"
#include "vuvidovur/dialogs/pageprioritysevicetype.h"
#include "vuvidovur/dialogs/pageselection.h"
#include "vuvidovur/dialogs/settingsmerge.h"
#include "vuvidovur/resources/stringtable.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace vuvidovur::settingsui;
using vuvidovur::database::CVuvidovurDoc;
using vuvidovur::records::UserSettingsRec;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kSheetTitle = 59245;
constexpr int kNotSaved = 59720;

} // namespace

SettingsSheetUi SettingsSheetUi::Standard(QWidget *parent)
{
    // The clock is passed as a function, so the time is read at each save and not when the sheet
    // is opened.
    return {GeneralPageUi::Standard(parent), StandardColorChooser(), [] { return QDateTime::currentDateTime(); }};
}

CSheetMain::CSheetMain(int mode, CVuvidovurDoc &document, const SettingsSheetUi &ui)
    : m_nMode(mode)
    , m_document(document)
    , m_ui(ui)
    , m_tabs(new QTabWidget)
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply))
{
    setWindowTitle(LoadResourceString(kSheetTitle));
    // Only the mode's pages are created and the other page pointers stay null. In colour mode, for
    // example, there is no General page, which is why m_general is tested before use.
    for (SettingsPage page : PagesOfMode(mode)) {
        switch (page) {
        case SettingsPage::General: m_general = AddPage<CPageSetting>(document, m_ui.general); break;
        case SettingsPage::Order: m_order = AddPage<CPageOrder>(m_ui.chooseColor); break;
        case SettingsPage::Plan: m_plan = AddPage<CPagePlan>(m_ui.chooseColor); break;
        case SettingsPage::Selection: m_selection = AddPage<CPageSelection>(document); break;
        case SettingsPage::Refresh: m_refresh = AddPage<CPageFlashingBackGround>(m_ui.chooseColor); break;
        case SettingsPage::Colors: m_colors = AddPage<CPagePriorityServiceType>(document, m_ui.chooseColor); break;
        }
    }
    if (m_general)
        m_general->m_reloadPages = [this](const QString &id) { ReloadPages(id); };
    ApplyButton().setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CSheetMain::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CSheetMain::reject);
    connect(&ApplyButton(), &QPushButton::clicked, this, &CSheetMain::OnApplyNow);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSheetMain::ShowPage);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
}

CSheetMain::~CSheetMain() = default;

template<typename Page, typename... Args>
Page *CSheetMain::AddPage(Args &&...args)
{
    auto *page = new Page(std::forward<Args>(args)...);
    // The list holds plain pointers in tab order, so an index into it is also a tab position. The
    // tab widget takes ownership of the page when it is added.
    m_pages.push_back(page);
    // The first tab added becomes current and would emit currentChanged. Adding a page must not
    // activate it, because it has no values yet.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(page, page->windowTitle());
    connect(page, &CSettingsPage::modifiedChanged, this, &CSheetMain::OnModifiedChanged);
    return page;
}

QPushButton &CSheetMain::ApplyButton()
{
    return *m_buttons->button(QDialogButtonBox::Apply);
}

void CSheetMain::ShowPage(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return;
    // Returning here leaves the activation to the nested call, so the page is activated once. When
    // the tab is already current, as with ShowPage(0) on opening, no signal comes and the page is
    // activated directly below.
    if (m_tabs->currentIndex() != index) {
        m_tabs->setCurrentIndex(index); // comes back here through currentChanged
        return;
    }
    m_pages[index]->Activate();
}

void CSheetMain::OnModifiedChanged()
{
    // All pages are asked again, so Apply stays enabled while at least one of them is still
    // modified.
    ApplyButton().setEnabled(std::any_of(m_pages.begin(), m_pages.end(), [](auto *p) { return p->IsModified(); }));
}

void CSheetMain::SetPageValues(const UserSettingsRec &values)
{
    for (CSettingsPage *page : m_pages)
        page->SetValues(values);
}

void CSheetMain::ReloadPages(const QString &id)
{
    UserSettingsRec record;
    record.seco = id;
    m_document.m_db.LoadSettingCodeDetails(id, record);
    SetPageValues(record);
}

bool CSheetMain::Save(const UserSettingsRec &record)
{
    // An ID without rows would update nothing: that is no save either.
    QStringList codes;
    // The checks run from left to right, and the update is tried only when the list was read and
    // contains the ID.
    return m_document.m_db.LoadSettingCodeList(codes) && codes.contains(record.seco) && m_document.m_db.Update(record);
}

bool CSheetMain::Commit()
{
    // Every page takes over its controls' contents before any values are collected below.
    for (CSettingsPage *page : m_pages)
        page->Commit();
    // Without a General page the sheet saves under the ID of the document's current settings.
    QString id = m_document.m_settings.seco;
    if (m_general)
        m_general->GetSettingsId(id);
    // The record is read again at save time, so columns outside the mode's pages keep what the
    // database holds now and not what it held when the sheet opened.
    UserSettingsRec stored;
    stored.seco = id;
    m_document.m_db.LoadSettingCodeDetails(id, stored);
    UserSettingsRec edited;
    for (const CSettingsPage *page : m_pages)
        page->GetValues(edited);
    // GetValues may have copied the General page's own "seco"; setting it again makes the merged
    // record carry the ID it was loaded under.
    edited.seco = id;
    const UserSettingsRec merged = MergeSheetValues(stored, edited, m_nMode, m_ui.now());
    if (!Save(merged)) {
        // Returning before the document is touched leaves its settings as they were after a failed
        // save.
        m_ui.general.showMessage(kNotSaved);
        return false;
    }
    // After a successful save the document's list holds just the merged record, the same one that
    // becomes its current settings.
    m_document.m_settingsList.RemoveAll();
    m_document.m_settingsList.Add(merged);
    m_document.m_settings = merged;
    return true;
}

void CSheetMain::OnApplyNow()
{
    if (!Commit())
        return;
    // The flags are cleared only after a successful save; once the last modified page is cleared,
    // its signal disables Apply.
    for (CSettingsPage *page : m_pages)
        page->SetModified(false);
}

void CSheetMain::accept()
{
    // A failed save skips the base call, so the sheet stays open with its values.
    if (Commit())
        QDialog::accept();
}

CUserSettingsEditor::CUserSettingsEditor(SettingsSheetUi ui, SheetRunner run)
    : m_ui(std::move(ui))
    , m_run(std::move(run))
{
    // An empty runner would throw when called, so the modal exec takes its place.
    if (!m_run)
        m_run = [](CSheetMain &sheet) { return sheet.exec(); };
}

CUserSettingsEditor::~CUserSettingsEditor() = default;

int CUserSettingsEditor::ShowSettingsSheet(const QString &id, int mode, int /*reserved*/, CVuvidovurDoc &document)
{
    // The sheet lives on the stack and is destroyed on return, so the runner must not keep a
    // reference to it.
    CSheetMain sheet(mode, document, m_ui);
    UserSettingsRec record;
    record.seco = id;
    document.m_db.LoadSettingCodeDetails(id, record);
    // The values have to arrive before the first page is shown, because its first activation fills
    // the controls from them.
    sheet.SetPageValues(record);
    sheet.ShowPage(0);
    return m_run(sheet) == QDialog::Accepted ? Saved : NotSaved;
}
