/*
 * Edits one filter, its name and a grid of conditions, and writes both to the planning database.
 * The grid holds plain text: the delegate supplies an editor for each cell, and on OK the texts
 * are turned back into attribute and operator codes by their position in the name lists. The
 * opener sets m_nMode and m_filter before the dialog is shown, as they decide whether conditions
 * are loaded and whether storing inserts or changes. Accepting runs in a fixed order: read the
 * grid, store the filter record, then store its conditions; a failure on the way leaves the dialog
 * open.
 */
#include "vuvidovur/dialogs/dlgfilter.h"

#include "platform/core/localeformats.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/resources/stringtable.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::filters;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kCaption = 59516;
constexpr int kAttributeHeading = 59507;
constexpr int kConditionHeading = 59508;
constexpr int kValueHeading = 59509;
constexpr int kConditionNotCorrect = 59510;
constexpr int kNameTaken = 59511;
constexpr int kNoCondition = 59512;
constexpr int kDateNotValid = 59517;
constexpr int kStatusNotValid = 59567;

const QString kNotStoredText = QStringLiteral("The filter could not be stored in the planning database.");

// Index of the first entry that begins with the text, ignoring case; -1 for an empty text or
// none.
int FindPrefix(const QStringList &entries, const QString &text)
{
    // Every string starts with the empty one, so without this test a blank cell would match entry
    // 0.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The position of a name in this list is its operator code, which lets ReadConditions store the
// found index directly.
QStringList OperatorNames(ValueKind kind)
{
    QStringList names;
    for (int op = 0; op < OperatorCount(kind); ++op)
        names << GetFilterOperatorName(kind, op);
    return names;
}

QString CellText(const QTableWidget &grid, int row, int column)
{
    // A cell that was never filled has no item, so it reads as empty text.
    const QTableWidgetItem *item = grid.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// The in-place editors of the grid: the attribute list, the condition list of the row's
// attribute kind, and the value box (a date-time editor for date attributes). A row's
// attribute can be chosen once the row above is complete, its condition once it has an
// attribute, its value once it has both.
class FilterCellDelegate : public QStyledItemDelegate
{
public:
    // The dialog is also the parent, so it deletes the delegate and the reference held here stays
    // valid for the delegate's whole life. QTableWidget does not take ownership of a delegate.
    explicit FilterCellDelegate(CDlgFilter &dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) { }

    // Returning no editor is how a cell is kept closed for now. The grid is asked again on each
    // attempt, so a cell opens as soon as the cells it depends on are filled.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.row();
        const QTableWidget &grid = *m_dialog.m_grid;
        const bool rowHasAttribute = !CellText(grid, row, CDlgFilter::AttributeColumn).isEmpty();
        const bool rowHasCondition = !CellText(grid, row, CDlgFilter::ConditionColumn).isEmpty();
        switch (index.column()) {
        case CDlgFilter::AttributeColumn: {
            // The value of the row above is not required, only its attribute and condition.
            const bool aboveComplete = row == 0
                                       || (!CellText(grid, row - 1, CDlgFilter::AttributeColumn).isEmpty()
                                           && !CellText(grid, row - 1, CDlgFilter::ConditionColumn).isEmpty());
            if (!aboveComplete)
                return nullptr;
            auto *list = new QComboBox(parent);
            for (const FilterAttribute &attribute : m_dialog.m_attributes)
                list->addItem(attribute.name);
            list->setMaxVisibleItems(5);
            return list;
        }
        case CDlgFilter::ConditionColumn: {
            const auto attribute = m_dialog.RowAttribute(row);
            if (!attribute)
                return nullptr;
            auto *list = new QComboBox(parent);
            list->addItems(OperatorNames(attribute->kind));
            return list;
        }
        case CDlgFilter::ValueColumn: {
            const auto attribute = m_dialog.RowAttribute(row);
            if (!attribute || !rowHasAttribute || !rowHasCondition)
                return nullptr;
            if (attribute->kind == ValueKind::DateTime) {
                auto *date = new QDateTimeEdit(parent);
                date->setDisplayFormat(core::DateTimePattern());
                date->setCalendarPopup(true);
                return date;
            }
            auto *box = new QLineEdit(parent);
            box->setMaxLength(CDlgFilter::ValueLength);
            return box;
        }
        }
        return nullptr;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        if (auto *list = qobject_cast<QComboBox *>(editor)) {
            // A text missing from the list is added, because setModelData writes back whatever is
            // selected and would otherwise lose it. For an empty cell nothing is added; the index
            // becomes -1 and the cell stays empty unless the user chooses.
            if (list->findText(text) < 0 && !text.isEmpty())
                list->addItem(text);
            list->setCurrentIndex(list->findText(text));
        } else if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
            const auto value = ReadFilterDate(text);
            // A text that cannot be read as a date opens the editor on the current time, which is
            // then what gets written if the user commits without a change.
            date->setDateTime(value ? value->toLocal() : QDateTime::currentDateTime());
        } else if (auto *box = qobject_cast<QLineEdit *>(editor)) {
            box->setText(text);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *list = qobject_cast<QComboBox *>(editor))
            model->setData(index, list->currentText());
        else if (auto *date = qobject_cast<QDateTimeEdit *>(editor))
            model->setData(index, FormatFilterDate(core::OleDateTime::fromLocal(date->dateTime())));
        else if (auto *box = qobject_cast<QLineEdit *>(editor))
            model->setData(index, box->text());
    }

private:
    CDlgFilter &m_dialog;
};

// FilterAttributes takes m_nKind, so the class must declare m_nKind before m_attributes: members
// are initialised in the order of declaration and not of this list.
CDlgFilter::CDlgFilter(CVuvidovurDoc &document, int viewType, MessageFunction showMessage)
    : m_nKind(GetFilterKind(viewType))
    , m_document(document)
    , m_showMessage(std::move(showMessage))
    , m_attributes(FilterAttributes(m_nKind))
    , m_name(new QLineEdit)
    , m_grid(new QTableWidget(ConditionRows, 3))
{
    setWindowTitle(LoadResourceString(kCaption));
    m_name->setMaxLength(NameLength);
    m_grid->setHorizontalHeaderLabels({LoadResourceString(kAttributeHeading), LoadResourceString(kConditionHeading),
                                       LoadResourceString(kValueHeading)});
    // Integer division: the widths come to 136 and 100 pixels, and the minimum size below to 466
    // by 233.
    m_grid->setColumnWidth(AttributeColumn, 2050 / 15);
    m_grid->setColumnWidth(ConditionColumn, 1500 / 15);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setItemDelegate(new FilterCellDelegate(*this));
    m_grid->setMinimumSize(7000 / 15, 3500 / 15);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filter Name"), m_name);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Buttons with the action role trigger neither accepted nor rejected, so both need connections
    // of their own.
    QPushButton *remove = buttons->addButton(QStringLiteral("&Remove"), QDialogButtonBox::ActionRole);
    QPushButton *apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFilter::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgFilter::reject);
    connect(remove, &QPushButton::clicked, this, &CDlgFilter::OnRemove);
    connect(apply, &QPushButton::clicked, this, &CDlgFilter::OnApply);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
}

void CDlgFilter::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        // Only the first showing loads the filter, so showing the dialog again does not overwrite
        // edits in the grid.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// Needs m_filter and m_nMode to be set already. A name longer than NameLength is cut, and
// conditions are loaded only when an existing filter is changed.
void CDlgFilter::OnInitDialog()
{
    m_bApply = 0;
    m_name->setText(m_filter.fltr.left(NameLength));
    if (m_nMode == ChangeFilter)
        LoadConditionsIntoGrid();
    m_grid->setCurrentCell(0, AttributeColumn);
    m_name->setFocus();
}

void CDlgFilter::LoadConditionsIntoGrid()
{
    CFilterConditionList conditions;
    m_document.m_db.LoadFilterConditions(m_filter, conditions);
    int row = 0;
    for (const FilterConditionRec &condition : conditions) {
        // The grid has a fixed number of rows, so conditions beyond ConditionRows are not shown.
        if (row >= ConditionRows)
            break;
        const bool activities = m_nKind == FilterKindActivities;
        // The two kinds of filter look up the stored field in different attribute tables, so the
        // field code means something only together with m_nKind.
        const auto attribute =
            activities ? GetActivityFilterAttribute(condition.cfld) : GetOrderFilterAttribute(condition.cfld);
        if (attribute) {
            m_grid->setItem(row, AttributeColumn, new QTableWidgetItem(attribute->name));
            m_grid->setItem(row, ConditionColumn,
                            new QTableWidgetItem(GetFilterOperatorName(attribute->kind, condition.oper)));
        }
        m_grid->setItem(row, ValueColumn, new QTableWidgetItem(condition.valu));
        ++row;
    }
}

// Finds the attribute whose name begins with the cell text and gives its index in m_attributes as
// the code. The first match wins, so a name that is the beginning of another one has to stand
// before it in the list. The code is written only on success; otherwise the caller's value stays.
std::optional<FilterAttribute> CDlgFilter::RowAttribute(int row, int *code) const
{
    QStringList names;
    for (const FilterAttribute &attribute : m_attributes)
        names << attribute.name;
    const int found = FindPrefix(names, CellText(*m_grid, row, AttributeColumn));
    if (found < 0)
        return std::nullopt;
    if (code)
        *code = found;
    return m_attributes[size_t(found)];
}

// Fills m_conditions from the top and returns -1 when all went well, or the number of the refused
// row, counted from 1, after its message. The first row without an attribute ends the reading:
// with rows 1 and 2 filled and row 3 blank, two conditions are added and the result is -1.
int CDlgFilter::ReadConditions()
{
    const int statusAttribute = StatusAttributeOf(m_nKind);
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        int code = -1;
        const auto attribute = RowAttribute(row, &code);
        if (!attribute)
            return -1;
        const int op = FindPrefix(OperatorNames(attribute->kind), CellText(*m_grid, row, ConditionColumn));
        const QString value = CellText(*m_grid, row, ValueColumn);
        // Checked before the date and the operator, so a row with several mistakes reports only
        // the first of them. Spaces around the status name are ignored.
        if (code == statusAttribute && !IsStatusName(value.trimmed())) {
            m_showMessage(LoadResourceString(kStatusNotValid));
            m_grid->setCurrentCell(row, ValueColumn);
            m_grid->editItem(m_grid->item(row, ValueColumn));
            return row + 1;
        }
        if (attribute->kind == ValueKind::DateTime && !ReadFilterDate(value)) {
            m_showMessage(LoadResourceString(kDateNotValid));
            return row + 1;
        }
        // Covers a blank condition cell as well as a text that is no operator of this attribute's
        // kind.
        if (op < 0) {
            m_showMessage(LoadResourceString(kConditionNotCorrect));
            return row + 1;
        }
        m_conditions.Add({row + 1, code, op, value});
    }
    return -1;
}

void CDlgFilter::accept()
{
    // An earlier OK that was refused may have left conditions behind, and reading the grid again
    // would add them a second time.
    m_conditions.RemoveAll();
    // The message has already been shown by ReadConditions.
    if (ReadConditions() != -1)
        return;
    if (m_conditions.IsEmpty()) {
        m_grid->setCurrentCell(0, AttributeColumn);
        m_showMessage(LoadResourceString(kNoCondition));
        return;
    }
    if (!StoreFilter())
        return;
    QDialog::accept();
}

bool CDlgFilter::StoreFilter()
{
    CVuvidovurDb &db = m_document.m_db;
    const QString name = m_name->text();
    const QString &code = m_document.m_settings.seco;
    if (m_nMode == NewFilter) {
        // If the insert fails the mode stays NewFilter, so the next OK takes the name from the box
        // again and tries another insert.
        m_filter.fltr = name;
        const int result = db.InsertUpdateFilter(code, m_nKind, m_filter, true);
        if (result == CVuvidovurDb::FilterNameTaken)
            m_showMessage(LoadResourceString(kNameTaken));
        else if (result != CVuvidovurDb::FilterWritten)
            m_showMessage(kNotStoredText);
        if (result != CVuvidovurDb::FilterWritten)
            return false;
        // From here on the filter exists: a second OK after a failure below changes it.
        m_nMode = ChangeFilter;
    } else if (name != m_filter.fltr) {
        // The new name goes into a copy first. As long as the write has not succeeded m_filter
        // keeps the old name, so the next OK still sees a difference and tries the rename again.
        // Names are compared trimmed, so adding a space to "Late" does not clash with the filter
        // itself.
        FilterRec renamed = m_filter;
        renamed.fltr = name;
        // The store checks names on insert only; a rename must not make two filters alike.
        const bool taken = name.trimmed() != m_filter.fltr.trimmed()
                           && db.AnotherFilterWithSameNameExists(code, m_nKind, name.trimmed());
        const int result = taken ? CVuvidovurDb::FilterNameTaken : db.InsertUpdateFilter(code, m_nKind, renamed, false);
        if (result == CVuvidovurDb::FilterNameTaken) {
            m_showMessage(LoadResourceString(kNameTaken));
            return false;
        }
        // Reloaded before the result is checked, so the document's list follows the database even
        // when the write failed.
        db.LoadFilters(m_document.m_settings, m_document.m_filters, m_nKind);
        if (result != CVuvidovurDb::FilterWritten) {
            m_showMessage(kNotStoredText);
            return false;
        }
        // Taken over before the conditions are written: if those fail, a second OK does not repeat
        // the rename.
        m_filter = renamed;
    }
    // Comes last because the conditions belong to the filter record, which has to exist in its
    // final form by now.
    if (!db.UpdateFilterConditions(m_filter, m_conditions)) {
        m_showMessage(kNotStoredText);
        return false;
    }
    return true;
}

void CDlgFilter::OnApply()
{
    // Set before accept, because QDialog::accept reports the result at once and whoever reacts to
    // it should already see the flag. A refused accept leaves the result unchanged, and the flag
    // is taken back.
    m_bApply = 1;
    accept();
    if (result() != QDialog::Accepted)
        m_bApply = 0;
}

void CDlgFilter::OnRemove()
{
    const int row = m_grid->currentRow();
    // There is no current row when nothing is selected, and Qt then gives -1.
    if (row < 0)
        return;
    // The rows below move up, so no gap arises at which ReadConditions would stop early. The blank
    // row added at the end keeps the number of rows constant.
    m_grid->removeRow(row);
    if (row > 0) {
        m_grid->setCurrentCell(row - 1, AttributeColumn);
        m_grid->selectRow(row - 1);
    }
    m_grid->insertRow(m_grid->rowCount());
}
