/*
 * Tests the include checker in two ways: on the real source tree, and on small trees made up in
 * memory. The real tree must give no violation, and the same tree with one forbidden include added
 * must give exactly that one. The table of cases then tries single rules, with the expected reason
 * as text, so a change to the rules may need a change here too. Tests on the real tree first
 * assert that known files were read, because an empty tree has no violations and would pass.
 */
#include "tests/layering/includelayers.h"

#include <gtest/gtest.h>

#include <QStringList>

using layering::CheckIncludes;
using layering::IncludeViolation;

namespace {

QStringList texts(const QList<IncludeViolation> &violations)
{
    QStringList out;
    for (const IncludeViolation &violation : violations)
        out << violation.toString();
    return out;
}

QHash<QString, QString> sourceTree()
{
    // Without this variable the root is an empty path, which QDir takes as the current directory.
    // The tests that call this therefore check for a known file before anything else.
    const QByteArray root = qgetenv("VTX_SOURCE_DIR");
    return layering::ReadSourceTree(QString::fromLocal8Bit(root));
}

TEST(IncludeLayers, TheTreeKeepsToTheTable)
{
    const QHash<QString, QString> files = sourceTree();
    ASSERT_TRUE(files.contains(QStringLiteral("platform/core/oledatetime.h"))) << "source tree not found";
    ASSERT_TRUE(files.contains(QStringLiteral("vuvidovur/database/vuvidovurdb.h")));
    // A build tree is recognised by its CMakeCache.txt when the tree is read. This looks at the
    // paths instead, so a folder at the root whose name starts with build is noticed even without
    // that file.
    for (const QString &path : files.keys())
        ASSERT_FALSE(path.startsWith(QLatin1String("build"))) << path.toStdString() << ": a build tree was read";

    const QStringList violations = texts(CheckIncludes(files));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayers, APlatformFileIncludingProductCodeFailsTheTree)
{
    QHash<QString, QString> files = sourceTree();
    const QString recordset = QStringLiteral("platform/odbc/recordset.cpp");
    // Needed before the next line, because operator[] would add an empty entry for an absent file
    // and the test would go on with a file that does not exist.
    ASSERT_TRUE(files.contains(recordset));
    // Changes the map in memory and leaves the file on disk alone. The leading line break puts the
    // include on a line of its own even if the file does not end with one.
    files[recordset] += QStringLiteral("\n#include \"vuvidovur/records/activity.h\"\n");

    const QList<IncludeViolation> violations = CheckIncludes(files);
    // Exactly one is expected, so this test also fails when the real tree has a violation of its
    // own; the message lists what was found.
    ASSERT_EQ(violations.size(), 1) << texts(violations).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(violations.first().file, recordset);
    EXPECT_EQ(violations.first().target, QStringLiteral("vuvidovur/records/activity.h"));
    EXPECT_EQ(violations.first().reason, QStringLiteral("platform/odbc may not include vuvidovur/records"));
}

struct Case
{
    const char *name;
    const char *includer;
    const char *include;
    const char *reason; // empty: allowed
};

// Each case is a two-file tree: the included file (when it is in the tree) and the includer.
const Case kCases[] = {
    {"platform includes the board", "platform/odbc/a.cpp", "vuvidovur/records/activity.h",
     "platform/odbc may not include vuvidovur/records"},
    {"platform includes the ERP", "platform/remote/a.cpp", "erp/store.h", "platform/remote may not include erp"},
    {"core is at the bottom", "platform/core/a.h", "platform/odbc/connection.h",
     "platform/core may not include platform/odbc"},
    {"platform uses core", "platform/odbc/a.h", "platform/core/oledatetime.h", ""},
    {"platform sibling not in the table", "platform/odbc/a.cpp", "platform/remote/variant.h",
     "platform/odbc may not include platform/remote"},
    {"records below database", "vuvidovur/records/a.cpp", "vuvidovur/database/vuvidovurdb.h",
     "vuvidovur/records may not include vuvidovur/database"},
    {"database uses records", "vuvidovur/database/a.cpp", "vuvidovur/records/activity.h", ""},
    {"links below database", "vuvidovur/links/a.cpp", "vuvidovur/database/vuvidovurdb.h",
     "vuvidovur/links may not include vuvidovur/database"},
    {"the document uses the ERP session", "vuvidovur/database/a.cpp", "vuvidovur/links/erpcommand.h", ""},
    {"database below the board", "vuvidovur/database/a.cpp", "vuvidovur/board/planninggantt.h",
     "vuvidovur/database may not include vuvidovur/board"},
    {"board below the main window", "vuvidovur/board/a.cpp", "vuvidovur/mainwindow/mainframe.h",
     "vuvidovur/board may not include vuvidovur/mainwindow"},
    {"actions use the document and the chart's view types", "vuvidovur/actions/a.cpp", "vuvidovur/board/viewtypes.h",
     ""},
    {"actions below the main window", "vuvidovur/actions/a.cpp", "vuvidovur/mainwindow/mainframe.h",
     "vuvidovur/actions may not include vuvidovur/mainwindow"},
    {"main window uses the board", "vuvidovur/mainwindow/a.cpp", "vuvidovur/board/planninggantt.h", ""},
    {"erp on the platform only", "erp/a.cpp", "vuvidovur/records/activity.h", "erp may not include vuvidovur/records"},
    {"erp uses the schema", "erp/a.cpp", "platform/dbschema/tables.h", ""},
    {"board uses the schema", "vuvidovur/database/a.cpp", "platform/dbschema/tables.h", ""},
    {"server not on the board", "syncserver/a.cpp", "vuvidovur/database/vuvidovurdb.h",
     "syncserver may not include vuvidovur/database"},
    {"data copy not on the server", "datacopy/a.cpp", "syncserver/planningdatabase.h",
     "datacopy may not include syncserver"},
    {"data copy uses the copy table ids", "datacopy/a.cpp", "platform/dbschema/copytables.h", ""},
    {"nested test folder", "tests/vuvidovur/database/writes/a.cpp", "erp/store.h", ""},
    {"folder not in the table", "newtool/a.cpp", "platform/core/oledatetime.h",
     "the folder is not in the dependency table"},
    {"file beside the includer", "syncserver/a.cpp", "b.h", ""},
    {"no such file", "syncserver/a.cpp", "syncserver/missing.h", "no such file in the tree"},
    {"moc output", "platform/gantt/a.cpp", "a.moc", ""},
};

TEST(IncludeLayers, TableOfCases)
{
    for (const Case &c : kCases) {
        const QString includer = QString::fromLatin1(c.includer);
        const QString include = QString::fromLatin1(c.include);
        QHash<QString, QString> files;
        // The included file is put in the tree except in two kinds of case: the one that expects
        // it to be missing, and moc output, which must pass without being there.
        if (QString::fromLatin1(c.reason) != QLatin1String("no such file in the tree") && !include.endsWith(".moc")) {
            // A name without a slash goes in the includer's folder: b.h included from
            // syncserver/a.cpp is stored as syncserver/b.h. This tries the second place where the
            // checker looks.
            const bool beside = !include.contains(QLatin1Char('/'));
            // The contents are empty, so this file cannot add violations of its own.
            files.insert(beside ? includer.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + include : include,
                         QString());
        }
        files.insert(includer, QStringLiteral("#pragma once\n\n  #  include \"%1\" // why\n").arg(include));

        const QList<IncludeViolation> violations = CheckIncludes(files);
        // An empty reason means that the include is allowed. The rest of the loop reads the first
        // violation, which would not exist here.
        if (*c.reason == '\0') {
            EXPECT_TRUE(violations.isEmpty()) << c.name << ": " << texts(violations).join(' ').toStdString();
            continue;
        }
        // An assertion and not an expectation, since first() must not be called on an empty list.
        // A failure here ends the test, and later cases are not run.
        ASSERT_EQ(violations.size(), 1) << c.name;
        EXPECT_EQ(violations.first().reason, QString::fromLatin1(c.reason)) << c.name;
        EXPECT_EQ(violations.first().line, 3) << c.name;
        EXPECT_EQ(violations.first().file, includer) << c.name;
    }
}

} // namespace
