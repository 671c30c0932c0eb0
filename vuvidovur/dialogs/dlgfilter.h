#pragma once

#include "vuvidovur/dialogs/filtermodel.h"
#include "vuvidovur/records/filter.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

namespace vuvidovur::database {
class CVuvidovurDoc;
}
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Filter Condition": creates a named filter or changes one, its name and up to fifteen
// conditions, one per grid row (attribute, condition, value). OK reads the rows from the first
// down to the first row without an attribute, checks them, stores the filter under the
// document's settings code and closes; a refused row, a name already in use or a failed write
// keeps the dialog open with a message. Apply does the same and tells the opener to apply the
// filter at once. Date values are written as "YYYY-MM-DD HH:MM:SS".
class CDlgFilter : public QDialog
{
    Q_OBJECT
public:
    enum Mode { NewFilter = 1, ChangeFilter = 2 };
    static constexpr int ConditionRows = 15;
    static constexpr int NameLength = 30;
    static constexpr int ValueLength = 30;
    enum Column { AttributeColumn = 0, ConditionColumn = 1, ValueColumn = 2 };

    using MessageFunction = std::function<void(const QString &text)>;

    // The kind of the filter follows the view type (see filters::GetFilterKind).
    CDlgFilter(vuvidovur::database::CVuvidovurDoc &document, int viewType, MessageFunction showMessage);

    int m_nMode = NewFilter; // set by the opener before exec()
    vuvidovur::records::FilterRec m_filter; // the name (new) or the whole filter (change)
    vuvidovur::filters::FilterKind m_nKind; // of the view the dialog was opened from
    int m_bApply = 0; // 1 when closed through Apply
    vuvidovur::records::CFilterConditionList m_conditions; // read from the grid at OK

    // Reads the grid rows into m_conditions: -1 when every row up to the first without an
    // attribute was read, else the 1-based row that was refused (its message shown).
    int ReadConditions();

    QLineEdit &NameBox() { return *m_name; }
    QTableWidget &Grid() { return *m_grid; }

public slots:
    void accept() override; // OK
    void OnApply();
    void OnRemove();

protected:
    // The first show reads the opener's members: name, mode and (change) stored conditions.
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();
    void LoadConditionsIntoGrid();
    bool StoreFilter();
    std::optional<vuvidovur::filters::FilterAttribute> RowAttribute(int row, int *code = nullptr) const;

    vuvidovur::database::CVuvidovurDoc &m_document;
    MessageFunction m_showMessage;
    std::vector<vuvidovur::filters::FilterAttribute> m_attributes;
    QLineEdit *m_name;
    QTableWidget *m_grid;
    bool m_initialised = false;
    friend class FilterCellDelegate;
};
