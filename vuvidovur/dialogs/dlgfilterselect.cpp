/*
 * Fills a one-column grid with the names of the document's filters and hands back the picked row
 * as a list position. Grid rows and the document's filter list run in the same order, so a row
 * number serves as an index into both, and a removal has to change them together. OK and a double
 * click both go through accept, which closes the dialog with the choice or, in the remove mode,
 * deletes and stays open.
 */
#include "vuvidovur/dialogs/dlgfilterselect.h"

#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/resources/stringtable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using vuvidovur::resources::LoadResourceString;

namespace {

constexpr int kNoMoreFilters = 59521;
constexpr int kFilterInUse = 59522;

const QString kNotDeletedText =
    QStringLiteral("The filter could not be deleted from the planning database. It stays in the list.");

int ModeTextId(int mode)
{
    switch (mode) {
    case CDlgFilterSelect::EditFilter: return 59514; // "Edit..."
    case CDlgFilterSelect::RemoveFilter: return 59515; // "Remove"
    case CDlgFilterSelect::ApplyFilter: return 59513; // "Apply"
    default: return 0;
    }
}

} // namespace

CDlgFilterSelect::CDlgFilterSelect(CVuvidovurDoc &document, int mode, MessageFunction showMessage)
    : m_nMode(mode)
    , m_document(document)
    , m_showMessage(std::move(showMessage))
    , m_grid(new QTableWidget(0, 1))
{
    // An unknown mode has text id 0, which leaves the title and the OK button without text.
    const QString text = ModeTextId(mode) ? LoadResourceString(ModeTextId(mode)) : QString();
    setWindowTitle(text);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(text);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFilterSelect::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgFilterSelect::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &CDlgFilterSelect::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    FillGrid();
}

void CDlgFilterSelect::FillGrid()
{
    const CFilterList &filters = m_document.m_filters;
    m_grid->setRowCount(filters.GetCount());
    int row = 0;
    for (const FilterRec &filter : filters)
        m_grid->setItem(row++, 0, new QTableWidgetItem(filter.fltr));
    const int active = m_document.m_nActiveFilter;
    // With no active filter (-1), or a position past the end, the first row is selected; an empty
    // grid gets no selection.
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(active >= 0 && active < m_grid->rowCount() ? active : 0);
}

void CDlgFilterSelect::accept()
{
    m_nChosen = qMax(m_grid->currentRow(), -1);
    if (m_nMode == RemoveFilter)
        RemoveChosenFilter();
    else
        QDialog::accept();
}

void CDlgFilterSelect::reject()
{
    // In the remove mode the position of the last press stays in m_nChosen; in the other modes it
    // is cleared, so the opener can tell a cancel from a choice.
    if (m_nMode != RemoveFilter)
        m_nChosen = -1;
    QDialog::reject();
}

void CDlgFilterSelect::RemoveChosenFilter()
{
    const QTableWidgetItem *item = m_grid->item(m_nChosen, 0);
    if (m_nChosen < 0 || !item || item->text().isEmpty()) {
        m_showMessage(LoadResourceString(kNoMoreFilters));
        return;
    }
    int &active = m_document.m_nActiveFilter;
    if (m_nChosen == active) {
        m_showMessage(LoadResourceString(kFilterInUse));
        return;
    }
    CFilterList &filters = m_document.m_filters;
    FilterRec filter;
    if (!filters.GetAt(m_nChosen, filter))
        return;
    // The database goes first: on a refused delete the list, the grid and the active position are
    // still untouched.
    if (!m_document.m_db.DeleteFilterAndConditions(filter)) {
        m_showMessage(kNotDeletedText);
        return;
    }
    filters.Erase(std::next(filters.Head(), m_nChosen));
    // The filters behind the removed one move up by one: with position 3 active, removing position
    // 1 makes it 2. The equal case has returned above.
    if (active > m_nChosen)
        --active;
    if (m_grid->rowCount() == 1) {
        // The last row stays, emptied, so that a further press says there is nothing left.
        m_grid->item(0, 0)->setText(QString());
        active = -1;
    } else {
        m_grid->removeRow(m_nChosen);
    }
}
