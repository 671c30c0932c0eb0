/*
 * Keeps the queue's rows for a Qt view and sorts them. A row packs its cell texts into one string
 * with a list of end positions, and carries its colour, flash image and sort values beside it.
 * SetColumns comes first: it drops the rows and fixes the column count and the slots by which
 * sortValues is read. Each change of the rows is enclosed in the model's begin and end calls or
 * layout signals, so that views can follow.
 */
#include "vuvidovur/mainwindow/queuetablemodel.h"

#include "vuvidovur/records/conversions.h"

#include <algorithm>
#include <numeric>

using namespace queuelayouts;
using namespace queuerowlooks;

namespace queuetable {

namespace {

// Orders the rows by a key per row; equal keys keep their order.
template<typename Key, typename Less>
std::vector<int> StableOrder(const std::vector<Key> &keys, Less less)
{
    // The result lists old row numbers by new place: the keys 3, 1, 3 sorted ascending give 1, 0,
    // 2.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[size_t(a)], keys[size_t(b)]); });
    return order;
}

} // namespace

// --- QueueRow -------------------------------------------------------------------------------

void QueueRow::AppendCell(QStringView text)
{
    // The cells "AB", "" and "C" are kept as "ABC" with the ends 2, 2, 3. A cell's column is its
    // turn in the appending, so empty cells have to be appended too.
    m_texts.append(text);
    m_ends.push_back(m_texts.size());
}

void QueueRow::TruncateCells(int column)
{
    if (column >= CellCount())
        return;
    // A cell starts where the one before it ends. Cutting "ABC" with the ends 2, 2, 3 at column 1
    // leaves "AB" and the end 2.
    const qsizetype start = column > 0 ? m_ends[size_t(column - 1)] : 0;
    m_texts.truncate(start);
    m_ends.resize(size_t(column));
}

// Gives back the spare room left from appending, which pays off once the row is complete.
void QueueRow::Compact()
{
    m_texts.squeeze();
    m_ends.shrink_to_fit();
    sortValues.shrink_to_fit();
}

QStringView QueueRow::Cell(int column) const
{
    if (column < 0 || column >= CellCount())
        return {};
    const qsizetype start = column > 0 ? m_ends[size_t(column - 1)] : 0;
    // The view points into m_texts and does not outlast the row or a change of its text.
    return QStringView(m_texts).sliced(start, m_ends[size_t(column)] - start);
}

// --- QueueTableModel ------------------------------------------------------------------------

QueueTableModel::QueueTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_yesText(vuvidovur::records::YesNoText(1))
{
}

void QueueTableModel::SetColumns(const QStringList &headings, std::vector<ColumnTraits> traits)
{
    beginResetModel();
    // The old rows were built for the old columns, so they go within the same reset.
    m_rows.clear();
    m_headings = headings;
    m_traits = std::move(traits);
    // Headings without traits get default ones and surplus traits are dropped, so column numbers
    // below columnCount() can index m_traits.
    m_traits.resize(size_t(m_headings.size()));
    m_sortValueSlots.assign(m_traits.size(), -1);
    int slot = 0;
    // If only columns 5 and 12 have a sort value, they get slots 0 and 1 and the rest keep -1.
    // Rows have to fill sortValues in this order.
    for (size_t c = 0; c < m_traits.size(); ++c)
        if (m_traits[c].sortValue)
            m_sortValueSlots[c] = slot++;
    endResetModel();
}

void QueueTableModel::SetHeading(int column, const QString &text)
{
    if (column < 0 || column >= m_headings.size())
        return;
    m_headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueueTableModel::RemoveAllRows()
{
    // Without rows the range below would end at -1, which is not a valid range.
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, rowCount() - 1);
    m_rows.clear();
    endRemoveRows();
}

void QueueTableModel::InsertQueueRow(int row, QueueRow queueRow)
{
    // A position outside the list appends the row.
    if (row < 0 || row > rowCount())
        row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(queueRow));
    endInsertRows();
}

void QueueTableModel::AppendQueueRows(std::vector<QueueRow> rows)
{
    if (rows.empty())
        return;
    // The last row is inclusive: 3 rows added to 10 are announced as 10 to 12, with one signal for
    // the whole batch.
    beginInsertRows({}, rowCount(), rowCount() + int(rows.size()) - 1);
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        std::move(rows.begin(), rows.end(), std::back_inserter(m_rows));
    endInsertRows();
}

void QueueTableModel::RemoveQueueRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void QueueTableModel::MoveQueueRow(int source, int target)
{
    // The target is counted with the row still in its old place, so rowCount() means the end.
    target = std::clamp(target, 0, rowCount());
    // A target of source or source + 1 leaves the row where it is, and beginMoveRows refuses such
    // a move.
    if (source < 0 || source >= rowCount() || target == source || target == source + 1)
        return;
    beginMoveRows({}, source, source, {}, target);
    QueueRow moved = std::move(m_rows[size_t(source)]);
    m_rows.erase(m_rows.begin() + source);
    // Erasing shifts the later rows up by one: moving row 1 to target 4 inserts at 3, moving row 4
    // to target 1 inserts at 1.
    m_rows.insert(m_rows.begin() + (target < source ? target : target - 1), std::move(moved));
    endMoveRows();
}

void QueueTableModel::SetFlashImage(int row, RowImage image)
{
    // An unchanged image sends no signal, which spares the view a repaint.
    if (row < 0 || row >= rowCount() || m_rows[size_t(row)].flash == image)
        return;
    m_rows[size_t(row)].flash = image;
    const QModelIndex cell = index(row, FlashColumn);
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

QStringView QueueTableModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QueueRow &queueRow = m_rows[size_t(row)];
    // The colour text is kept apart from the packed cells. The other columns use their own number
    // as cell index, so a row still needs a cell in place 0.
    return column == ColourColumn ? QStringView(queueRow.colourText) : queueRow.Cell(column);
}

int QueueTableModel::SortValueSlot(int column) const
{
    return column >= 0 && column < int(m_sortValueSlots.size()) ? m_sortValueSlots[size_t(column)] : -1;
}

void QueueTableModel::SortRows(int column, SortKind kind, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    const size_t count = m_rows.size();
    const int slot = SortValueSlot(column);
    // Numbers as numbers, dates and statuses by the value kept with the row, texts in the
    // user's language; each key is worked out once, not at every comparison.
    std::vector<int> order;
    // Takes a function from row number to number and sorts by its results.
    const auto numbers = [&](auto value) {
        std::vector<double> keys(count);
        for (size_t r = 0; r < count; ++r)
            keys[r] = value(r);
        // Descending uses the opposite comparison and not a reversed result, so equal rows keep
        // their order both ways.
        return ascending ? StableOrder(keys, std::less<>()) : StableOrder(keys, std::greater<>());
    };
    if (kind == SortKind::Integer) {
        // A text that is not a number counts as 0.
        order = numbers([&](size_t r) { return double(Cell(int(r), column).trimmed().toLongLong()); });
    } else if (kind == SortKind::Double) {
        order = numbers([&](size_t r) { return Cell(int(r), column).trimmed().toDouble(); });
    } else if ((kind == SortKind::Date || kind == SortKind::NoCase) && slot >= 0) {
        // Reached only for a column with a slot; without one, Date and NoCase are compared as text
        // like the remaining kinds.
        order = numbers([&](size_t r) { return m_rows[r].sortValues[size_t(slot)]; });
    } else {
        // The keys are views into the rows, so they are used up before any row is moved.
        std::vector<QStringView> keys(count);
        for (size_t r = 0; r < count; ++r)
            keys[r] = Cell(int(r), column);
        order = StableOrder(keys, [ascending](QStringView a, QStringView b) {
            const int compared = QString::localeAwareCompare(a, b);
            return ascending ? compared < 0 : compared > 0;
        });
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<QueueRow> sorted;
    sorted.reserve(count);
    // Each old row number occurs once in the order, so no row is moved from twice.
    for (const int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int QueueTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueueTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QIcon QueueTableModel::Swatch(int colour) const
{
    // Rows share few colours, so each swatch is drawn once and then reused.
    auto found = m_swatches.constFind(colour);
    if (found == m_swatches.constEnd())
        found = m_swatches.insert(colour, ColourSwatch(colour));
    return *found;
}

QVariant QueueTableModel::Decoration(const QueueRow &row, int column) const
{
    if (column == ColourColumn)
        return Swatch(row.colour);
    if (column == FlashColumn)
        return row.flash == NoImage ? QVariant() : QVariant(Image(row.flash));
    // The yes text comes from YesNoText, as do the flag cells of the layouts, so comparing texts
    // is enough.
    if (m_traits[size_t(column)].yesNo)
        return Image(row.Cell(column) == m_yesText ? YesImage : NoImage);
    return {};
}

QVariant QueueTableModel::data(const QModelIndex &index, int role) const
{
    // This check lets Decoration index the rows and traits without one of its own.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return Cell(index.row(), index.column()).toString();
    case Qt::DecorationRole: return Decoration(m_rows[size_t(index.row())], index.column());
    default: return {};
    }
}

QVariant QueueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headings.at(section);
}

} // namespace queuetable
