/*
 * Shows session records in Qt windows and brings the user's edits back as a row. In test mode a
 * session only waits, if told to; a read-only session gets a window that lives on by itself; an
 * editable one runs a modal dialog that blocks the caller. Each record becomes a tree item with
 * one child per column, and after OK the texts of the first record are parsed back by column
 * position and compared with the original, so that only a real change is reported.
 */
#include "erp/sessionwindows.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace erp {
namespace {

// Used for showing and for parsing, so that a moment left alone reads back as it was shown.
const char *const kMomentFormat = "yyyy-MM-dd HH:mm:ss";

// A moment of 0 is shown as a blank, which storedValue() turns into 0 again.
QString displayValue(const ColumnDef &column, const QVariant &value)
{
    if (column.type != ColumnType::Moment)
        return value.toString();
    const qint64 secs = value.toLongLong();
    return secs ? QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime).toString(QLatin1String(kMomentFormat)) : QString();
}

// Input that does not parse keeps the previous value instead of becoming 0. For an Int column " 12
// " gives 12 and "abc" changes nothing; for a Flag any number but 0 is stored as 1. Text and Day
// are taken as typed, without a check.
QVariant storedValue(const ColumnDef &column, const QString &text, const QVariant &previous)
{
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Day: return text;
    case ColumnType::Int:
    case ColumnType::Flag: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? QVariant(column.type == ColumnType::Flag ? int(v != 0) : v) : previous;
    }
    case ColumnType::Real: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? QVariant(v) : previous;
    }
    case ColumnType::Moment: {
        if (text.trimmed().isEmpty())
            return qint64(0);
        // The whole pattern must match: a date without its time is not valid and leaves the
        // previous moment.
        const QDateTime t = QDateTime::fromString(text.trimmed(), QLatin1String(kMomentFormat));
        return t.isValid() ? QVariant(t.toSecsSinceEpoch()) : previous;
    }
    }
    return previous;
}

QString recordTitle(const Row &row)
{
    QStringList keys;
    for (const QVariant &k : row.keyValues())
        keys << k.toString();
    return row.table().code() + u' ' + keys.join(QStringLiteral(" / "));
}

// A tree of the records: one top item per record, one child per column.
QTreeWidget *recordTree(const std::vector<Row> &records, bool editFirst)
{
    // Created without a parent; the layout that the caller adds it to hands it to the window,
    // which then deletes it.
    auto *tree = new QTreeWidget;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (size_t r = 0; r < records.size(); ++r) {
        const Row &row = records[r];
        auto *top = new QTreeWidgetItem(tree, {recordTitle(row)});
        const auto &columns = row.table().columns();
        for (int c = 0; c < int(columns.size()); ++c) {
            auto *item = new QTreeWidgetItem(top, {columns[c].name, displayValue(columns[c], row.at(c))});
            // Key columns stay read-only because Store::update() finds the row by the key in the
            // edited record; with another key it would miss the row that was opened.
            if (r == 0 && editFirst && !row.table().key().contains(columns[c].name))
                item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        top->setExpanded(r == 0);
    }
    return tree;
}

// Relies on recordTree() having added the children in column order, and needs at least one top
// item, so the caller must rule out an empty record list first.
Row editedRow(const Row &original, QTreeWidget *tree)
{
    Row row = original;
    QTreeWidgetItem *top = tree->topLevelItem(0);
    const auto &columns = row.table().columns();
    for (int c = 0; c < int(columns.size()) && c < top->childCount(); ++c)
        row.setAt(c, storedValue(columns[c], top->child(c)->text(1), original.at(c)));
    return row;
}

// Both rows must be of the same table. Reading through at() makes a column that was not set equal
// to its empty value.
bool sameRow(const Row &a, const Row &b)
{
    for (int c = 0; c < int(a.table().columns().size()); ++c)
        if (a.at(c) != b.at(c))
            return false;
    return true;
}

void waitMs(int ms)
{
    // A local event loop keeps timers and repainting going during the wait, while user input is
    // held back.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

SessionOutcome WindowSessionHost::open(const SessionRequest &request)
{
    SessionOutcome outcome;
    if (m_options.testMode) {
        if (m_options.stayOpenMs > 0) {
            // With stayOpenMs 500 and a time-out of 200 the wait is 200 ms and counts as timed
            // out; with a time-out of -1 it is the full 500 ms and does not.
            const bool timesOut = request.timeoutMs > 0 && m_options.stayOpenMs > request.timeoutMs;
            waitMs(timesOut ? request.timeoutMs : m_options.stayOpenMs);
            outcome.timedOut = timesOut;
        }
        return outcome;
    }

    if (!request.editable) {
        // The window has no parent and outlives this call, so it deletes itself on closing. The
        // tree holds copies of the texts and does not need the request any more.
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(request.title);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(recordTree(request.records, false));
        window->resize(520, 420);
        window->show();
        return outcome;
    }

    QDialog dialog;
    dialog.setWindowTitle(request.title);
    auto *layout = new QVBoxLayout(&dialog);
    QTreeWidget *tree = recordTree(request.records, true);
    layout->addWidget(tree);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QTimer deadline;
    if (request.timeoutMs > 0) {
        deadline.setSingleShot(true);
        // The references stay good because the timer is declared after the outcome and the dialog
        // and is destroyed before them. Rejecting ends exec() without Accepted, so edits made
        // before the time-out are dropped.
        QObject::connect(&deadline, &QTimer::timeout, &dialog, [&] {
            outcome.timedOut = true;
            dialog.reject();
        });
        deadline.start(request.timeoutMs);
    }
    dialog.resize(520, 520);
    if (dialog.exec() == QDialog::Accepted && !request.records.empty()) {
        Row edited = editedRow(request.records.front(), tree);
        // OK without a real change counts as no change, so callers do not write the record back.
        if (!sameRow(edited, request.records.front()))
            outcome.changed = edited;
    }
    return outcome;
}

bool WindowSessionHost::editConfig(ClientConfig &config)
{
    if (m_options.testMode)
        return false;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Velm Client Configuration"));
    auto *form = new QFormLayout(&dialog);
    auto *progId = new QLineEdit(config.applicationProgId);
    auto *host = new QLineEdit(config.host);
    auto *store = new QLineEdit(config.store);
    form->addRow(QStringLiteral("Application:"), progId);
    form->addRow(QStringLiteral("Host:"), host);
    form->addRow(QStringLiteral("Store:"), store);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Kept to compare with the trimmed input. Cancel returns before this point and leaves the
    // configuration untouched.
    const ClientConfig before = config;
    config.applicationProgId = progId->text().trimmed();
    config.host = host->text().trimmed();
    config.store = store->text().trimmed();
    return config.applicationProgId != before.applicationProgId || config.host != before.host
           || config.store != before.store;
}

} // namespace erp
