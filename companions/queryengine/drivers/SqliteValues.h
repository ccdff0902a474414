// SQLite keeps any value in any column. These functions give its values the types that their columns declare.
#pragma once

#include "companions/queryengine/Value.h"

#include <optional>

#include <sqlite3.h>

namespace zentyr::qe {

/// The type and length for a declared type such as "VARCHAR(20)"; nothing for one that says too little.
std::optional<Column> columnOfDeclaredType(std::wstring_view declared);

/// Reads a value as the column's type, or throws. An empty text is a null unless the column holds texts. A text goes
/// into `buffer`; bytes stay in `value`.
void readCell(sqlite3_value* value, const Column& column, QECell& cell, std::wstring& buffer);

/// Makes a cell the result of a function or of a virtual table's column. A text is made UTF-8 in `buffer`, which
/// only ever grows, so that a row relayed costs no allocation.
void giveCell(sqlite3_context* context, const QECell& cell, std::string& buffer);

int bindValue(sqlite3_stmt* statement, int marker, const Value& value);

std::string_view textOf(sqlite3_value* value);

/// Converts into `buffer`, which only ever grows, so that a row costs no allocation.
std::wstring_view widen(std::string_view utf8, std::wstring& buffer);

} // namespace zentyr::qe
