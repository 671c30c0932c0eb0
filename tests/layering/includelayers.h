#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Which folder of the tree may include headers of which other folder, and a check of the
// tree's #include "..." lines against it.
//
// platform/core is at the bottom, the other platform libraries above it, and nothing in
// platform includes product code; the board's libraries stack records < links < database <
// board/dialogs < actions < mainwindow; erp and the other programs sit on the platform; tests and
// benchmarks may include everything. The rules are in one table in includelayers.cpp: a new
// folder, or a new dependency between folders, is a line there.
namespace layering {

struct IncludeViolation
{
    QString file; // path from the tree's root
    int line = 0; // 1-based
    QString target; // the text between the quotes
    QString reason;

    QString toString() const;
};

// Checks every #include "..." line of the files (path from the root -> contents). A target
// is looked up from the root first, then next to the including file; one that is neither
// (apart from moc output) is a violation, as is a file in a folder the table does not know.
QList<IncludeViolation> CheckIncludes(const QHash<QString, QString> &files);

// The C++ sources and headers under the root, by path from the root; hidden folders and
// build trees (folders holding a CMakeCache.txt) are left out.
QHash<QString, QString> ReadSourceTree(const QString &root);

} // namespace layering
