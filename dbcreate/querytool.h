#pragma once

#include "platform/odbc/dialectbridge.h"

#include <QString>

namespace dbcreate {

// The engine's own command-line client that runs a table script: "psql" or "sqlite3".
QString QueryToolName(odbc::Engine engine);

// Searches the tree below beginAtFolder for an executable file named fileName, depth first:
// a folder's own files come before its subfolders, subfolders in name order, the first hit
// wins. Hidden entries (names starting with '.') and symbolic links to folders are not
// searched; a folder that cannot be read gives no result. Returns the folder that holds the
// file, ending in '/', or empty text (also when beginAtFolder does not exist).
QString FindFilePath(const QString &beginAtFolder, const QString &fileName);

// The folder of a query tool: searched with FindFilePath below the configured folder first
// (when one is configured), then in each folder of the search path (the PATH variable's
// value, folders separated by ':'), not below them. Empty text when it is nowhere.
QString FindQueryToolFolder(const QString &toolName, const QString &configuredFolder, const QString &searchPath);

} // namespace dbcreate
