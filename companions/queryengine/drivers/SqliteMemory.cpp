#include "companions/queryengine/drivers/SqliteMemory.h"

#include <sqlite3.h>

#include <cstring>

namespace zentyr::qe {
namespace {

/// SQLite's own methods, which the installed ones call.
sqlite3_mem_methods libraryMethods{};

void* grow(void* block, int bytes)
{
    if (!block)
        return libraryMethods.xMalloc(bytes);
    const int held = libraryMethods.xSize(block);
    // Shrinking, or growing within the room the block has, is left to the library.
    if (bytes <= held)
        return libraryMethods.xRealloc(block, bytes);
    void* grown = libraryMethods.xMalloc(bytes);
    if (!grown)
        return nullptr;
    std::memcpy(grown, block, static_cast<std::size_t>(held));
    libraryMethods.xFree(block);
    return grown;
}

bool install()
{
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &libraryMethods) != SQLITE_OK || !libraryMethods.xMalloc)
        return false;
    sqlite3_mem_methods methods = libraryMethods;
    methods.xRealloc = grow;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

} // namespace

void installSqliteMemory()
{
    static const bool installed = install();
    (void)installed;
}

} // namespace zentyr::qe
