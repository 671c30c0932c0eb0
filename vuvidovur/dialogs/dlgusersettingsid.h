#pragma once

#include <QDialog>

#include <functional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "User Settings": chooses the settings ID the dispatcher works under, or creates a new one
// with the default settings. At start-up, Cancel in Select mode ends the start (the dialog is
// rejected); Cancel in New mode returns to Select mode.
class CDlgUserSettingsId : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Select = 0, New = 1 };
    static constexpr int StartupOpener = 0;

    // Shows a message of the string table (the program's message box by default).
    using MessageFunction = std::function<void(int stringId)>;

    CDlgUserSettingsId(vuvidovur::database::CVuvidovurDoc &document, MessageFunction showMessage);

    int m_nMode = Select;

    QComboBox &IdBox() { return *m_idBox; }
    QLineEdit &NewIdBox() { return *m_newId; }
    QLineEdit &DescriptionBox() { return *m_description; }
    QPushButton &NewButton() { return *m_newButton; }

public slots:
    void accept() override;
    void reject() override;
    void OnNew();

private:
    void ArrangeControls();
    void AcceptChosen();
    void AcceptNew();

    vuvidovur::database::CVuvidovurDoc &m_document;
    MessageFunction m_showMessage;
    QComboBox *m_idBox;
    QLineEdit *m_newId;
    QLabel *m_descriptionLabel;
    QLineEdit *m_description;
    QPushButton *m_newButton;
};
