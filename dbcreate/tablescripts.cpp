// Writes the table scripts of the planning database from the table description:
//   tablescripts DIR    writes DIR/sqlite.sql and DIR/postgresql.sql
// The build target update-tablescripts runs it on dbcreate/sql of the source tree.

#include "dbcreate/tablescript.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    for (const auto engine : {dbcreate::ScriptEngine::Sqlite, dbcreate::ScriptEngine::Postgres}) {
        const std::string path = std::string(argv[1]) + '/' + dbcreate::TableScriptFileName(engine);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << dbcreate::TableScript(engine);
        file.close();
        if (!file) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
