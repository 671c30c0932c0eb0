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

// "User Settings": chooses the settings ID the dispatcher works under, creates a new one with
// the default settings, or deletes one that is not in use.
//
// Opened at start-up it offers OK, New and Cancel: OK makes the chosen ID the one in use and
// loads it; Cancel in Select mode ends the start (the dialog is rejected). Opened from the menu
// it offers New, Delete and Close and never changes the settings in use. In New mode both
// offer OK and Cancel (Close): OK creates the typed ID, and either returns to Select mode.
class CDlgUserSettingsId : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Select = 0, New = 1 };
    // Who opened the dialog.
    static constexpr int StartupOpener = 0;
    static constexpr int MenuOpener = 10;

    // Shows a message of the string table (the program's message box by default).
    using MessageFunction = std::function<void(int stringId)>;

    CDlgUserSettingsId(vuvidovur::database::CVuvidovurDoc &document, int opener, MessageFunction showMessage);

    int m_nMode = Select;
    const int m_nOpener;

    QComboBox &IdBox() { return *m_idBox; }
    QLineEdit &NewIdBox() { return *m_newId; }
    QLineEdit &DescriptionBox() { return *m_description; }
    QPushButton &OkButton() { return *m_okButton; }
    QPushButton &NewButton() { return *m_newButton; }
    QPushButton &DeleteButton() { return *m_deleteButton; }
    QPushButton &CancelButton() { return *m_cancelButton; }

public slots:
    void accept() override;
    void reject() override;
    void OnNew();
    void OnDelete();

private:
    void FillIdList();
    // Select mode's controls for the opener.
    void ArrangeControls();
    void AcceptChosen();
    void AcceptNew();

    vuvidovur::database::CVuvidovurDoc &m_document;
    MessageFunction m_showMessage;
    QComboBox *m_idBox;
    QLineEdit *m_newId;
    QLabel *m_descriptionLabel;
    QLineEdit *m_description;
    QPushButton *m_okButton;
    QPushButton *m_newButton;
    QPushButton *m_deleteButton;
    QPushButton *m_cancelButton;
};
