// Rewrites the field references, in braces, of a formula's text.
//
// Names are matched as the compiler matches them, and what only looks like a reference because it stands in a string
// literal is left alone. References in comments are rewritten too, so that commented-out code stays good.
#pragma once

#include "fields/FieldHost.h"

#include <string>
#include <string_view>

namespace zentyr {

/// With FieldKind::database the names are those of a table. A kind without a prefix changes nothing.
std::wstring renameFieldInText(std::wstring_view text, FormulaSyntax syntax, std::wstring_view oldName,
                               std::wstring_view newName, FieldKind kind);

/// Without `qualified`, the column is renamed in whichever table it is named with.
std::wstring renameColumnInText(std::wstring_view text, FormulaSyntax syntax, const ColumnRename& rename,
                                bool qualified = true);

} // namespace zentyr
