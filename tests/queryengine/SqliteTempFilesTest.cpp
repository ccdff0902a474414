/*
 * Checks SQLite's external sort when its files go through the engine's own temporary file system.
 * Random rows are written to a database opened with that file system and a small cache, then read
 * back sorted in both directions and compared one by one with the same rows sorted in memory.
 */
#include "companions/queryengine/drivers/SqliteTempFiles.h"

#include "tests/harness/RandomSeed.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {
namespace {

using Row = std::pair<int, std::string>;

// A failed assertion leaves only this function, not the test that called it.
void execute(sqlite3* connection, const char* sql)
{
    ASSERT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
}

/// Rows of few keys, so that the values decide most of the order, and values of every size: most a few pages, some
/// larger than a piece read ahead and a few larger than the buffer of writes.
std::vector<Row> makeRows(std::mt19937& random)
{
    std::uniform_int_distribution<int> key(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 999);
    std::vector<Row> rows(3'000);
    for (Row& row : rows) {
        const int draw = kind(random);
        // Of 1000 draws, 3 give about 1.1 million bytes, 27 about 66,000, and the rest from 91
        // (draw 30) to 2998 (draw 999). No value is empty, so sqlite3_column_blob has bytes to
        // point to below.
        const int length = draw < 3 ? 1'100'000 + draw : draw < 30 ? 66'000 + draw : 1 + draw * 3;
        row.first = key(random);
        row.second.resize(static_cast<std::size_t>(length));
        for (char& c : row.second)
            c = static_cast<char>(byte(random));
    }
    return rows;
}

TEST(SqliteTempFiles, ASortOfManyRunsMergedInSeveralPassesGivesEveryRowInItsOrder)
{
    // A null name would make SQLite open its default file system, and the test would pass without
    // touching the one it is for.
    ASSERT_NE(qe::sqliteTempFileSystem(), nullptr);
    std::mt19937 random(printedSeed(L"ZENTYR_SQLITE_TEMP_FILES_SEED", "temporary files"));
    const std::vector<Row> rows = makeRows(random);

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sorted-runs-test.db";
    std::filesystem::remove(path);
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.string().c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              qe::sqliteTempFileSystem()),
              SQLITE_OK);
    // Runs of 100 KiB: some hundred of them, more than one pass merges.
    execute(connection, "PRAGMA cache_size = -100");
    execute(connection, "CREATE TABLE rows(k INTEGER, v BLOB)");
    execute(connection, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection, "INSERT INTO rows VALUES (?, ?)", -1, &insert, nullptr), SQLITE_OK);
    for (const auto& [key, value] : rows) {
        sqlite3_bind_int(insert, 1, key);
        // SQLITE_STATIC makes SQLite use the bytes in place, so rows must stay unchanged until the
        // statement is done with them.
        sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    execute(connection, "COMMIT");

    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        // SQLite orders BLOBs by their bytes, then their lengths, as the strings do.
        std::vector<Row> expected = rows;
        // Strings compare their characters as unsigned bytes, so 0x80 comes after 0x7F here as it
        // does in SQLite, even where char is signed.
        std::sort(expected.begin(), expected.end());
        if (descending)
            std::reverse(expected.begin(), expected.end());

        sqlite3_stmt* select = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection,
                                     descending ? "SELECT k, v FROM rows ORDER BY k DESC, v DESC"
                                                : "SELECT k, v FROM rows ORDER BY k, v",
                                     -1, &select, nullptr),
                  SQLITE_OK);
        std::size_t index = 0;
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(select)) == SQLITE_ROW) {
            ASSERT_LT(index, expected.size());
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
            const Row row{sqlite3_column_int(select, 0),
                          std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))};
            // Comparing with == keeps a failure's message to the row number instead of printing up
            // to a megabyte of random bytes.
            ASSERT_TRUE(row == expected[index]) << "row " << index;
            ++index;
        }
        // The loop also ends on an error, which only the status tells from the end of the rows.
        EXPECT_EQ(status, SQLITE_DONE) << sqlite3_errmsg(connection);
        EXPECT_EQ(index, expected.size());
        // sqlite3_close refuses a connection that still has statements, and the file would then
        // stay open when it is to be removed.
        sqlite3_finalize(select);
    }
    sqlite3_close(connection);
    std::filesystem::remove(path);
}

} // namespace
} // namespace zentyr::test
