// The ODBC block that the module hands out (interfaces/ExportOptionBlocks.h): the data source, the user, the password
// and the table, its texts within the same allocation. A block may hold a password, so it is freed by freeOdbcBlock,
// which clears the password first.
#pragma once

#include "interfaces/ExportModule.h"

#include <string_view>

namespace zentyr {

/// A new block of the four texts; an empty `password` leaves the block's password null. Freed by freeOdbcBlock.
ExportOptionBlock* makeOdbcBlock(std::wstring_view dataSource, std::wstring_view user, std::wstring_view password,
                                 std::wstring_view table);

/// Frees a block of makeOdbcBlock's, its password cleared first.
void freeOdbcBlock(ExportOptionBlock* block);

} // namespace zentyr
