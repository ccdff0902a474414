// The door through which the field sheets get the page of a value type's format (the number styles, the date and
// time styles, the Boolean page): the folder of the style pages installs its maker at start-up, and a field sheet asks
// it for the page of its canonical value type. Without a maker, and for a type without a format, there is none.
//
//     installValueFormatPageMaker(on ? &makeStylePage : nullptr);
//     std::unique_ptr<VFormatEditorPage> page = makeValueFormatPage(sheet, toCanonicalValueType(ValueType::int16));
#pragma once

#include "fields/ValueType.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <cstdint>
#include <memory>

namespace zentyr::ui {

/// The value type whose format a field's format page edits: every integer counts as a 32-bit one and every memo as a
/// string; a type without a format (a BLOB, a picture) gives ValueType::unknown.
ValueType toCanonicalValueType(ValueType type);

/// The page over the sheet's state for the canonical type, or null. The sheet adds it, and initialises it with the
/// state, the field manager, its field and its object like its other pages.
using ValueFormatPageMaker = std::unique_ptr<VFormatEditorPage> (*)(VObjectPropertySheet& sheet, ValueType type);

/// Null takes the maker away again.
void installValueFormatPageMaker(ValueFormatPageMaker maker);
std::unique_ptr<VFormatEditorPage> makeValueFormatPage(VObjectPropertySheet& sheet, ValueType type);

} // namespace zentyr::ui
