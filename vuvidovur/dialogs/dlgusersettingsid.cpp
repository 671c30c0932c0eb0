/*
 * Chooses, creates and deletes settings IDs in one dialog that switches between two sets of
 * controls. m_nMode says which set is showing, and accept() and reject() act on it, so the mode
 * and the visible controls must change together, as ArrangeControls() and OnNew() do. The combo
 * box mirrors the document's m_settingCodes and is also what typed IDs are looked up in, so the
 * box and the list are updated together after an ID is created or deleted.
 */
#include "vuvidovur/dialogs/dlgusersettingsid.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/resources/stringtable.h"

#include "platform/odbc/dberror.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::resources;

namespace {

constexpr int kIdLabel = 59302;
constexpr int kNotFound = 59304;
constexpr int kNewButton = 59305;
constexpr int kDeleteButton = 59306;
constexpr int kOkButton = 59308;
constexpr int kCancelButton = 59309;
constexpr int kDescriptionLabel = 59310;
constexpr int kIdEmpty = 59311;
constexpr int kIdTaken = 59312;
constexpr int kIdInUse = 59313;
constexpr int kCloseButton = 59317;
constexpr int kNewIdLength = 10;
constexpr int kDescriptionLength = 30;

// Strips only blanks at the end: " A1  " becomes " A1", and a text of blanks alone becomes empty.
QString WithoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The box lists its IDs sorted, whatever order they are added in.
void AddSorted(QComboBox &box, const QString &code)
{
    // Walks past entries that are smaller or equal when case is ignored, so an equal one stays in
    // front: "bob" added to Adam, Bob, Carl goes to position 2.
    int at = 0;
    while (at < box.count() && box.itemText(at).compare(code, Qt::CaseInsensitive) <= 0)
        ++at;
    box.insertItem(at, code);
}

} // namespace

CDlgUserSettingsId::CDlgUserSettingsId(CVuvidovurDoc &document, int opener, MessageFunction showMessage)
    : m_nOpener(opener)
    , m_document(document)
    , m_showMessage(std::move(showMessage))
    , m_idBox(new QComboBox)
    , m_newId(new QLineEdit)
    , m_descriptionLabel(new QLabel(LoadResourceString(kDescriptionLabel)))
    , m_description(new QLineEdit)
    , m_okButton(new QPushButton(LoadResourceString(kOkButton)))
    , m_newButton(new QPushButton(LoadResourceString(kNewButton)))
    , m_deleteButton(new QPushButton(LoadResourceString(kDeleteButton)))
    , m_cancelButton(new QPushButton(LoadResourceString(opener == MenuOpener ? kCloseButton : kCancelButton)))
{
    setWindowTitle(QStringLiteral("User Settings"));
    m_idBox->setEditable(true);
    // The box is editable so that an ID can be typed. NoInsert keeps Enter from adding the typed
    // text to the list, which has to hold existing IDs only.
    m_idBox->setInsertPolicy(QComboBox::NoInsert);
    m_newId->setMaxLength(kNewIdLength);
    m_description->setMaxLength(kDescriptionLength);
    m_okButton->setDefault(true);

    auto *form = new QFormLayout;
    auto *ids = new QHBoxLayout;
    ids->addWidget(m_idBox, 1);
    ids->addWidget(m_newId, 1);
    form->addRow(LoadResourceString(kIdLabel), ids);
    form->addRow(m_descriptionLabel, m_description);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_okButton, m_newButton, m_deleteButton, m_cancelButton})
        buttons->addWidget(button);
    connect(m_okButton, &QPushButton::clicked, this, &CDlgUserSettingsId::accept);
    connect(m_newButton, &QPushButton::clicked, this, &CDlgUserSettingsId::OnNew);
    connect(m_deleteButton, &QPushButton::clicked, this, &CDlgUserSettingsId::OnDelete);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDlgUserSettingsId::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The codes must be reloaded before the box is filled, and the box filled before the search
    // below.
    m_document.ReloadSettingCodes();
    FillIdList();
    ArrangeControls();
    const QString &current = m_document.m_settings.seco;
    int chosen = -1;
    // Takes the first entry that begins with the current ID. As the list is sorted, A1 is found
    // before A10; if A1 is not listed, A10 is chosen. An empty current ID matches the first entry.
    for (int item = 0; item < m_idBox->count() && chosen < 0; ++item)
        if (m_idBox->itemText(item).startsWith(current, Qt::CaseInsensitive))
            chosen = item;
    m_idBox->setCurrentIndex(chosen);
}

// Adds to whatever the box already holds, so a filled box has to be cleared first, as OnDelete()
// does.
void CDlgUserSettingsId::FillIdList()
{
    for (const QString &code : m_document.m_settingCodes)
        AddSorted(*m_idBox, code);
}

void CDlgUserSettingsId::ArrangeControls()
{
    m_nMode = Select;
    m_idBox->show();
    m_newButton->show();
    // From the menu the dialog creates and deletes IDs; the one in use stays as it is.
    m_okButton->setVisible(m_nOpener != MenuOpener);
    m_deleteButton->setVisible(m_nOpener == MenuOpener);
    m_newId->hide();
    m_descriptionLabel->hide();
    m_description->hide();
    m_idBox->setFocus();
}

// The ID box is only hidden and keeps its text and entries: AcceptNew() checks the new ID against
// them and later restores the choice. OK is shown for the menu opener too, because here it creates
// an ID.
void CDlgUserSettingsId::OnNew()
{
    m_idBox->hide();
    m_newButton->hide();
    m_deleteButton->hide();
    m_okButton->show();
    m_newId->clear();
    m_description->clear();
    m_newId->show();
    m_descriptionLabel->show();
    m_description->show();
    m_newId->setFocus();
    m_nMode = New;
}

void CDlgUserSettingsId::OnDelete()
{
    const QString code = m_idBox->currentText();
    if (code.isEmpty()) {
        m_showMessage(kIdEmpty);
        m_idBox->setFocus();
        return;
    }
    if (code == m_document.m_settings.seco) {
        m_showMessage(kIdInUse);
        m_idBox->setFocus();
        return;
    }
    UserSettingsRec removed;
    removed.seco = code;
    try {
        m_document.m_db.RemoveSettingCode(removed);
    } catch (const odbc::DbError &) {
        // The ID stays listed as far as the database still holds it.
    }
    m_document.ReloadSettingCodes();
    m_idBox->clear();
    FillIdList();
    // Filling an empty combo box makes its first item current. Dropping that choice means a second
    // click on Delete reports an empty ID instead of removing another one.
    m_idBox->setCurrentIndex(-1);
}

void CDlgUserSettingsId::accept()
{
    if (m_nMode == New)
        AcceptNew();
    else
        AcceptChosen();
}

void CDlgUserSettingsId::AcceptChosen()
{
    const QString code = m_idBox->currentText();
    if (code.isEmpty()) {
        m_showMessage(kIdEmpty);
        m_idBox->setFocus();
        return;
    }
    // The match ignores case, and the listed spelling is taken over: typing "abc" with "ABC" in
    // the list stores "ABC".
    const int index = m_idBox->findText(code, Qt::MatchFixedString);
    if (index < 0) {
        m_showMessage(kNotFound);
        m_idBox->setFocus();
        return;
    }
    m_document.m_settings.seco = m_idBox->itemText(index);
    // The ID is set first because it is the key the details are loaded by, into the same record.
    m_document.m_db.LoadSettingCodeDetails(m_document.m_settings.seco, m_document.m_settings);
    QDialog::accept();
}

void CDlgUserSettingsId::AcceptNew()
{
    const QString typed = m_newId->text();
    if (typed.isEmpty()) {
        m_showMessage(kIdEmpty);
        m_newId->setFocus();
        return;
    }
    if (m_idBox->findText(typed, Qt::MatchFixedString) >= 0) {
        m_showMessage(kIdTaken);
        m_newId->setFocus();
        return;
    }
    // Starts from a fresh record, so the new ID gets the record's default values and not the
    // settings in use.
    UserSettingsRec settings;
    settings.seco = WithoutTrailingBlanks(typed);
    settings.dsca = m_description->text();
    // Remembered as text because inserting the new ID can shift the positions in the box.
    const QString chosen = m_idBox->currentText();
    if (m_document.m_db.Insert(settings)) {
        AddSorted(*m_idBox, typed);
        m_document.m_settingCodes << settings.seco;
    }
    ArrangeControls();
    m_idBox->setCurrentIndex(m_idBox->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// Cancel or Escape in New mode only returns to Select mode; the dialog closes on the next one.
void CDlgUserSettingsId::reject()
{
    if (m_nMode == New) {
        ArrangeControls();
        return;
    }
    QDialog::reject();
}
