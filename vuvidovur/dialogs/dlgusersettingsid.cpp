#include "vuvidovur/dialogs/dlgusersettingsid.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::links;
using namespace vuvidovur::resources;

namespace {

constexpr int kIdLabel = 59302;
constexpr int kNotFound = 59304;
constexpr int kNewButton = 59305;
constexpr int kDescriptionLabel = 59310;
constexpr int kIdEmpty = 59311;
constexpr int kIdTaken = 59312;
constexpr int kNewIdLength = 10;
constexpr int kDescriptionLength = 30;

QString WithoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

CDlgUserSettingsId::CDlgUserSettingsId(CVuvidovurDoc &document, MessageFunction showMessage)
    : m_document(document)
    , m_showMessage(std::move(showMessage))
    , m_idBox(new QComboBox)
    , m_newId(new QLineEdit)
    , m_descriptionLabel(new QLabel(LoadResourceString(kDescriptionLabel)))
    , m_description(new QLineEdit)
    , m_newButton(new QPushButton(LoadResourceString(kNewButton)))
{
    setWindowTitle(QStringLiteral("User Settings"));
    m_idBox->setEditable(true);
    m_idBox->setInsertPolicy(QComboBox::NoInsert);
    m_newId->setMaxLength(kNewIdLength);
    m_description->setMaxLength(kDescriptionLength);

    auto *form = new QFormLayout;
    auto *ids = new QHBoxLayout;
    ids->addWidget(m_idBox, 1);
    ids->addWidget(m_newId, 1);
    form->addRow(LoadResourceString(kIdLabel), ids);
    form->addRow(m_descriptionLabel, m_description);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(m_newButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgUserSettingsId::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgUserSettingsId::reject);
    connect(m_newButton, &QPushButton::clicked, this, &CDlgUserSettingsId::OnNew);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_document.ReloadSettingCodes();
    QStringList codes = m_document.m_settingCodes;
    codes.sort(Qt::CaseInsensitive);
    m_idBox->addItems(codes);
    const QString &current = m_document.m_settings.seco;
    const auto chosen = std::find_if(
        codes.begin(), codes.end(), [&](const QString &code) { return code.startsWith(current, Qt::CaseInsensitive); });
    m_idBox->setCurrentIndex(chosen == codes.end() ? -1 : int(chosen - codes.begin()));
    ArrangeControls();
}

void CDlgUserSettingsId::ArrangeControls()
{
    m_nMode = Select;
    m_idBox->show();
    m_newButton->show();
    m_newId->hide();
    m_descriptionLabel->hide();
    m_description->hide();
    m_idBox->setFocus();
}

void CDlgUserSettingsId::OnNew()
{
    m_idBox->hide();
    m_newButton->hide();
    m_newId->clear();
    m_description->clear();
    m_newId->show();
    m_descriptionLabel->show();
    m_description->show();
    m_newId->setFocus();
    m_nMode = New;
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
        return;
    }
    const int index = m_idBox->findText(code, Qt::MatchFixedString);
    if (index < 0) {
        m_showMessage(kNotFound);
        return;
    }
    m_document.m_settings.seco = m_idBox->itemText(index);
    m_document.m_db.LoadSettingCodeDetails(m_document.m_settings.seco, m_document.m_settings);
    QDialog::accept();
}

void CDlgUserSettingsId::AcceptNew()
{
    const QString typed = m_newId->text();
    if (typed.isEmpty()) {
        m_showMessage(kIdEmpty);
        return;
    }
    if (m_idBox->findText(typed, Qt::MatchFixedString) >= 0) {
        m_showMessage(kIdTaken);
        return;
    }
    UserSettingsRec settings;
    settings.seco = WithoutTrailingBlanks(typed);
    settings.dsca = m_description->text();
    if (m_document.m_db.Insert(settings)) {
        m_idBox->addItem(typed);
        m_document.m_settingCodes << settings.seco;
    }
    ArrangeControls();
}

void CDlgUserSettingsId::reject()
{
    if (m_nMode == New) {
        ArrangeControls();
        return;
    }
    QDialog::reject();
}
