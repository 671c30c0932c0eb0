#pragma once

#include "erp/store.h"
#include "erp/tables.h"
#include "platform/odbc/connection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace copytest {

inline const QString kBusComponent = QStringLiteral("cn=erp, o=velm");

// A demo ERP store in a folder of its own with the directory file that names it for the
// bus component. The seed's journal lies an hour back, so that a changed copy after a
// full one sees only what the test changes.
struct ErpFixture
{
    explicit ErpFixture(int orders = 24);
    // Runs SQL on the store file beside the store's own connection.
    void Sql(const QString &sql) const;

    QTemporaryDir dir;
    QString storePath;
    QString directoryFile;
    std::unique_ptr<erp::Store> store;
};

// The rows of an ERP table and of its mirror that differ, rendered as text (empty when
// the mirror equals the store row for row). Calendar lines are compared for the given
// calendars only (the copy fetches only the calendars in use).
QStringList MirrorDifferences(erp::Store &store, odbc::Connection &mirror, const erp::TableDef &table,
                              const QStringList &calendars = {});

// Every ERP table against its mirror (the calendar lines of the calendars in use):
// "table: difference" texts, empty when every mirror equals its ERP table row for row.
QStringList EveryMirrorDifference(erp::Store &store, odbc::Connection &mirror);

// tstables.in_use of a table; -1 when it has no row.
int InUseMark(odbc::Connection &mirror, const QString &tableCode);

// The change-log rows of a table as "key=action" texts, sorted.
QStringList ChangeLog(odbc::Connection &mirror, const QString &tableCode);

} // namespace copytest
