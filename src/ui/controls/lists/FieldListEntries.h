// What the designer's dialogs ask of an entry of a field list (fields/FieldList.h) that a control shows: whether it
// may be chosen, the value type of the field behind it, and whether its values can be browsed. Dialogs ask these
// rather than the entry's kind.
//
//     EnableWindow(ok, isSelectableEntry(item));
//     EnableWindow(browse, canBrowseData(item));
#pragma once

#include "fields/FieldList.h"

namespace zentyr::ui {

/// A field or a column with a text; headings, tables and blank lines are not.
bool isSelectableEntry(const FieldListItem& item);

/// The type of the field or column behind the entry; ValueType::unknown for any other entry.
ValueType valueTypeOfEntry(const FieldListItem& item);

/// Whether the Browse button shows values for the entry: a field of a type that has values to list (numbers,
/// currency, Boolean, dates, times, strings, date-times), that is a column or a database field, or a formula or SQL
/// expression that the report uses (its values are computed for the records read).
bool canBrowseData(const FieldListItem& item);

/// How a dialog shows the field behind the entry: a database field or column as the database options caption it, any
/// other field by its stored name, or the name that it is known by when `qualified`. Empty for an entry without a
/// field.
std::wstring displayTextOfEntry(const FieldListItem& item, bool qualified);

} // namespace zentyr::ui
