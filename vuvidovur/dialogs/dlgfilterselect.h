#pragma once

#include <QDialog>

#include <functional>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QPushButton;
class QTableWidget;

// The filter chooser: lists the names of the document's filters, one row each in list order,
// with the active filter's row selected, and lets the dispatcher pick one to edit, to apply or
// to remove. In the remove mode the dialog stays open and removes the chosen filter per press
// of its button, from the database and from the document's list, keeping the document's
// active position on the same filter; the active filter itself cannot be removed. A delete
// that the database refuses leaves the filter listed and says so.
class CDlgFilterSelect : public QDialog
{
    Q_OBJECT
public:
    enum Mode { EditFilter = 2, RemoveFilter = 3, ApplyFilter = 4 };

    using MessageFunction = std::function<void(const QString &text)>;

    CDlgFilterSelect(vuvidovur::database::CVuvidovurDoc &document, int mode, MessageFunction showMessage);

    const int m_nMode;
    int m_nChosen = -1; // position in the document's filter list; -1 for none

    QTableWidget &Grid() { return *m_grid; }

public slots:
    void accept() override; // the OK button: choose, or remove in the remove mode
    void reject() override;

private:
    void FillGrid();
    void RemoveChosenFilter();

    vuvidovur::database::CVuvidovurDoc &m_document;
    MessageFunction m_showMessage;
    QTableWidget *m_grid;
};
