// Build-time tool: makes the history database template from its schema file.
// Usage: korvel_history_template_generator <schema.sql> <output.sqlite3>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <schema.sql> <output.sqlite3>\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream schema;
    schema << input.rdbuf();

    // A leftover file from an earlier run would keep its old objects.
    std::remove(argv[2]);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", argv[2], db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    const std::string sql = schema.str();
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(argv[2]);
        return 1;
    }
    // Compact the file: the template is copied byte for byte on first use.
    sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    if (sqlite3_close(db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot close %s\n", argv[2]);
        return 1;
    }
    return 0;
}
