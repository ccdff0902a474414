// The floor of reading: SQLite alone, stepping through every column of the rows that the benchmark's report reads, in
// the order that its group and sort ask for. Prints the seconds that the query took, from prepare to the last row.
// usage: sqlite_floor DATABASE
#include "benchmarks/floors/Stopwatch.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr const char* query = "SELECT id, region, customer, sold, qty, price FROM sales ORDER BY region, customer";

// Takes each column's value as its type gives it, as a reader of the rows would.
long long stepThrough(sqlite3_stmt* statement)
{
    long long bytes = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER: bytes += sqlite3_column_int64(statement, column) & 1; break;
            case SQLITE_FLOAT: bytes += sqlite3_column_double(statement, column) > 0; break;
            case SQLITE_TEXT:
                sqlite3_column_text16(statement, column);
                bytes += sqlite3_column_bytes16(statement, column);
                break;
            default: break;
            }
        }
    }
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: sqlite_floor DATABASE\n", stderr);
        return 2;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open16(argv[1], &database) != SQLITE_OK) {
        std::fprintf(stderr, "The database cannot be opened: %s\n", sqlite3_errmsg(database));
        return 1;
    }
    const zentyr::benchmarks::Stopwatch stopwatch;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "The query fails: %s\n", sqlite3_errmsg(database));
        return 1;
    }
    const long long bytes = stepThrough(statement);
    sqlite3_finalize(statement);
    const double seconds = stopwatch.seconds();
    sqlite3_close(database);
    std::printf("checksum=%lld\nseconds=%.3f\n", bytes, seconds);
    return 0;
}
