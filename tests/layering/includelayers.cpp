/*
 * Checks the quoted includes of a source tree against a table of folder rules. ReadSourceTree
 * gathers the files as a map from path to contents, and CheckIncludes looks up both the includer's
 * rule and the included file by such paths. The map must hold the whole tree, since a target that
 * is not in it counts as missing. The checker does not touch the disk, so a made-up or altered map
 * can be checked just as well.
 */
#include "tests/layering/includelayers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace layering {

namespace {

struct FolderRule
{
    QString folder; // this folder and everything under it...
    QStringList lower; // ...may include these folders and everything under them
};

// The one table of allowed dependencies. A file belongs to the longest folder of the table
// that holds it; its own folder is always allowed.
const QList<FolderRule> &rules()
{
    // The order matters: the table takes the first entries with mid(), so mid(0, 3) is platform,
    // resources and records. A folder inserted in the middle changes what several rules allow.
    static const QStringList board = {"platform", "vuvidovur/resources", "vuvidovur/records", "vuvidovur/links",
                                      "vuvidovur/database"};
    static const QStringList everything = {"platform", "vuvidovur", "erp",       "syncserver",
                                           "datacopy", "dbcreate",  "assistant", "tests"};
    // A file directly in platform or vuvidovur matches no line, because just their subfolders are
    // listed.
    static const QList<FolderRule> table = {
        {"platform/core", {}},
        {"platform/eventlog", {"platform/core"}},
        {"platform/settings", {"platform/core", "platform/eventlog"}},
        {"platform/secrets", {"platform/core"}},
        {"platform/odbc", {"platform/core"}},
        {"platform/dbschema", {"platform/core"}},
        {"platform/remote", {"platform/core", "platform/settings", "platform/secrets"}},
        {"platform/gantt", {"platform/core"}},
        {"platform/ui", {"platform/core"}},
        {"vuvidovur/resources", {"platform"}},
        {"vuvidovur/records", board.mid(0, 2)},
        {"vuvidovur/links", board.mid(0, 3)},
        {"vuvidovur/database", board.mid(0, 4)}, // the document holds the ERP session
        {"vuvidovur/board", board},
        {"vuvidovur/dialogs", board},
        {"vuvidovur/actions", board + QStringList{"vuvidovur/board"}}, // no window; the chart's view types
        {"vuvidovur/mainwindow", {"platform", "vuvidovur"}},
        {"erp", {"platform"}},
        {"syncserver", {"platform", "erp"}}, // the ERP's directory service, in-process
        {"datacopy", {"platform", "erp"}},
        {"dbcreate", {"platform"}},
        {"assistant", {"platform", "erp"}},
        {"tests", everything},
        {"bench", everything},
        {"fuzz", everything},
    };
    return table;
}

// True when `path` is `folder` itself or lies under it.
bool isUnder(const QString &path, const QString &folder)
{
    // The slash keeps a folder from claiming others that merely begin with its name: erp holds
    // erp/x but not erptools.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Returns null when no line of the table holds the folder. The pointer leads into the static
// table, so it stays valid.
const FolderRule *ruleFor(const QString &folder)
{
    const FolderRule *best = nullptr;
    for (const FolderRule &rule : rules()) {
        if (isUnder(folder, rule.folder) && (!best || rule.folder.size() > best->folder.size()))
            best = &rule;
    }
    return best;
}

bool mayUse(const FolderRule &rule, const QString &targetFolder)
{
    if (isUnder(targetFolder, rule.folder))
        return true;
    // The lists are not followed from rule to rule. A folder that needs platform/core as well as
    // something built on it must name both, as platform/settings does.
    return std::any_of(rule.lower.cbegin(), rule.lower.cend(),
                       [&](const QString &lower) { return isUnder(targetFolder, lower); });
}

QString folderOf(const QString &path)
{
    // A file at the root has an empty folder, which no rule holds.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

bool isMocOutput(const QString &target)
{
    // Such files are made during the build, so they are not in the tree and would otherwise be
    // reported as missing.
    return target.endsWith(QLatin1String(".moc")) || QFileInfo(target).fileName().startsWith(QLatin1String("moc_"));
}

// The included file's path from the root, or the empty text when the tree has no such file.
QString resolve(const QHash<QString, QString> &files, const QString &includer, const QString &target)
{
    if (files.contains(target))
        return target;
    // cleanPath works out the dots, so ../erp/store.h included from syncserver/a.cpp becomes
    // erp/store.h, the form the map uses as key.
    const QString besideIncluder = QDir::cleanPath(folderOf(includer) + QLatin1Char('/') + target);
    return files.contains(besideIncluder) ? besideIncluder : QString();
}

} // namespace

QString IncludeViolation::toString() const
{
    return QStringLiteral("%1:%2: #include \"%3\": %4").arg(file).arg(line).arg(target, reason);
}

QList<IncludeViolation> CheckIncludes(const QHash<QString, QString> &files)
{
    // MultilineOption lets ^ match after each line break and not just at the start of the text.
    // Includes in angle brackets do not match, nor do lines that start with comment slashes.
    static const QRegularExpression includeLine(QStringLiteral(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re"),
                                                QRegularExpression::MultilineOption);
    QList<IncludeViolation> violations;
    // A QHash has no fixed order, so violations of different files may come in a different order
    // from run to run.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString &path = file.key();
        const QString &text = file.value();
        const FolderRule *rule = ruleFor(folderOf(path));
        for (const QRegularExpressionMatch &match : includeLine.globalMatch(text)) {
            const QString target = match.captured(1);
            const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
            // This comes first because the checks below need the rule. An unknown folder is
            // reported once for each quoted include in it, moc output too.
            if (!rule) {
                violations.append({path, line, target, QStringLiteral("the folder is not in the dependency table")});
                continue;
            }
            if (isMocOutput(target))
                continue;
            const QString resolved = resolve(files, path, target);
            if (resolved.isEmpty())
                violations.append({path, line, target, QStringLiteral("no such file in the tree")});
            else if (!mayUse(*rule, folderOf(resolved)))
                violations.append({path, line, target,
                                   QStringLiteral("%1 may not include %2").arg(rule->folder, folderOf(resolved))});
        }
    }
    return violations;
}

QHash<QString, QString> ReadSourceTree(const QString &root)
{
    QHash<QString, QString> files;
    const QDir rootDir(root);
    QList<QString> folders{rootDir.absolutePath()};
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeLast());
        // Tested before the folder is listed, so nothing below a build tree is read. The root is
        // tested as well and would give an empty map.
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            continue;
        // Links are not followed, which keeps a link to a parent folder from causing an endless
        // walk. Hidden entries stay out because QDir::Hidden is not asked for.
        for (const QFileInfo &entry :
             folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            if (entry.isDir()) {
                folders.append(entry.absoluteFilePath());
                continue;
            }
            const QString suffix = entry.suffix();
            if (suffix != QLatin1String("h") && suffix != QLatin1String("cpp"))
                continue;
            // A file that cannot be opened is left out, and includes of it are then reported as
            // missing.
            QFile source(entry.absoluteFilePath());
            if (source.open(QIODevice::ReadOnly))
                files.insert(rootDir.relativeFilePath(entry.absoluteFilePath()), QString::fromUtf8(source.readAll()));
        }
    }
    return files;
}

} // namespace layering
