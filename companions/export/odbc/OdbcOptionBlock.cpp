/*
 * Makes and frees the ODBC option block, a single allocation that holds the structure and its
 * texts. The password's pointer is kept null when there is no password, and freeOdbcBlock relies
 * on it to find the text that it must clear before it releases the memory.
 */
#include "companions/export/odbc/OdbcOptionBlock.h"

#include "companions/export/common/OptionBlockText.h"
#include "interfaces/ExportOptionBlocks.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <new>

namespace zentyr {
namespace {

// The block is packed: its password's pointer is read and written by offset.
constexpr std::size_t passwordAt = offsetof(ExportOdbcOptions, password);

} // namespace

ExportOptionBlock* makeOdbcBlock(std::wstring_view dataSource, std::wstring_view user, std::wstring_view password,
                                 std::wstring_view table)
{
    ExportOptionBlock* block =
        blockWithTexts<ExportOdbcOptions>({}, {{offsetof(ExportOdbcOptions, dataSourceName), dataSource},
                                               {offsetof(ExportOdbcOptions, userId), user},
                                               {passwordAt, password},
                                               {offsetof(ExportOdbcOptions, tableName), table}});
    // The pointer is overwritten with null after the block is built; freeOdbcBlock then has
    // nothing to clear.
    if (password.empty()) {
        // No password is handed out, not even an empty text.
        const wchar_t* none = nullptr;
        std::memcpy(reinterpret_cast<std::byte*>(block) + passwordAt, &none, sizeof none);
    }
    return block;
}

void freeOdbcBlock(ExportOptionBlock* block)
{
    if (!block)
        return;
    wchar_t* password = nullptr;
    std::memcpy(&password, reinterpret_cast<std::byte*>(block) + passwordAt, sizeof password);
    // Clears up to the terminator. It has to happen before the delete, since the text lies within
    // the same allocation.
    if (password)
        SecureZeroMemory(password, std::wcslen(password) * sizeof(wchar_t));
    ::operator delete(block);
}

} // namespace zentyr
