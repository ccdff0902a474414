// What a change made through automation does to the designer's history, and the question asked before a deletion.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <string_view>

namespace zentyr {

class CommandHistory;
class CSDoc;

/// Enters a change that cannot be undone in a document's history. That empties it: the commands in it were recorded
/// against a report that is no longer the same.
HRESULT recordAutomationChange(CommandHistory& history, CSDoc* document, REFIID interfaceId) noexcept;

/// Asks whether to delete the named thing. True unless the user agrees: the caller then keeps it.
bool confirmDeleteByName(std::wstring_view name);

} // namespace zentyr
