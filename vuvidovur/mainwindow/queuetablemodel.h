#pragma once

#include "vuvidovur/mainwindow/queuelayouts.h"
#include "vuvidovur/mainwindow/queuerowlooks.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <vector>

// The rows of the unassigned queue as a table model: each row keeps its texts once, one after
// another in a single string, so a queue of many thousand rows costs little memory and fills
// fast; the view asks for the texts and images of the rows it paints.
namespace queuetable {

// One queue row: the texts of the layout's columns, the values a sort compares where the text
// does not tell it, the colour swatch with its text, and the image the flash cell shows.
class QueueRow
{
public:
    // Appends the text of the next column.
    void AppendCell(QStringView text);
    // Drops the texts from `column` on, so that they can be appended anew.
    void TruncateCells(int column);
    // Gives back the room left over from appending.
    void Compact();
    QStringView Cell(int column) const;
    int CellCount() const { return int(m_ends.size()); }

    // One value per column of the layout that has a sort value, in column order.
    std::vector<double> sortValues;
    QString colourText;
    int colour = queuerowlooks::White;
    queuerowlooks::RowImage flash = queuerowlooks::NoImage;

private:
    QString m_texts;
    std::vector<qsizetype> m_ends;
};

// What the model needs of a column besides its heading.
struct ColumnTraits
{
    bool yesNo = false; // the cell carries the yes or no image beside its text
    bool sortValue = false; // the row keeps a sort value for the column
};

class QueueTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueueTableModel(QObject *parent = nullptr);

    // A new column layout without rows.
    void SetColumns(const QStringList &headings, std::vector<ColumnTraits> traits);
    void SetHeading(int column, const QString &text);
    // Removes every row, the columns stay.
    void RemoveAllRows();
    // The row at `row`; -1 or a row past the last appends.
    void InsertQueueRow(int row, QueueRow queueRow);
    void AppendQueueRows(std::vector<QueueRow> rows);
    void RemoveQueueRow(int row);
    // Moves a row in front of the row `target` (the end when past the last row).
    void MoveQueueRow(int source, int target);

    const QueueRow &Row(int row) const { return m_rows[size_t(row)]; }
    // Changes a row in place and redraws it.
    template<typename Change>
    void ChangeRow(int row, Change change)
    {
        change(m_rows[size_t(row)]);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void SetFlashImage(int row, queuerowlooks::RowImage image);

    QStringView Cell(int row, int column) const;
    // The index of a column's sort value in the rows' sort values; -1 when it has none.
    int SortValueSlot(int column) const;

    // Reorders the rows by a column, stably: rows that compare equal keep their order. The
    // selection stays on the positions it had, as the rows under it change.
    void SortRows(int column, queuelayouts::SortKind kind, bool ascending);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QIcon Swatch(int colour) const;
    QVariant Decoration(const QueueRow &row, int column) const;

    QStringList m_headings;
    std::vector<ColumnTraits> m_traits;
    std::vector<int> m_sortValueSlots;
    std::vector<QueueRow> m_rows;
    QString m_yesText;
    mutable QHash<int, QIcon> m_swatches;
};

} // namespace queuetable
