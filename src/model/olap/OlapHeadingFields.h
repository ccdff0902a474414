// The reserved fields that a viewpoint carries while a grid reads its headings (the heading sorts, the heading filters
// and the subtotal field), the texts that a heading's own fields hold, and the number of filters and active sorts of
// an axis. The engine gives the fields their meaning; the grid only asks for them by name and reads them back.
//
//     RETURN_IF_ERROR(ensureHeadingField(viewpoint, olapSubtotalField));   // added once, however often it is asked
//     ...                                                                  // read the result's axes
//     RETURN_IF_ERROR(clearHeadingFields(viewpoint));
//
// The failures of the field collections are "Filtering OLAP members failed."; those of sorts "Sorting OLAP members
// failed.".
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <string>
#include <string_view>

namespace zentyr {

/// The kind that the engine gives a field of this name: its own for the three reserved names, `other` for the rest.
OlapHeadingFieldKind headingFieldKindOf(std::wstring_view name);

/// The first field of the collection whose name is `name` exactly; none is ok with nothing handed out.
Status findHeadingField(IOlapHeadingFields& fields, std::wstring_view name, ComPtr<IOlapProperty>& field);
/// Adds the field to the viewpoint unless it carries it already.
Status ensureHeadingField(IOlapObject& viewpoint, std::wstring_view name);
/// The three reserved fields, in the order in which the engine expects them.
Status ensureResultHeadingFields(IOlapObject& viewpoint);
Status clearHeadingFields(IOlapObject& viewpoint);

/// The text of a heading's filters field; empty when it has none.
Status getHeadingFilterText(IOlapPositionPage& heading, std::wstring& text);
/// The text of the sort description that a heading's sorts field holds; empty when it has none.
Status getHeadingSortText(IOlapPositionPage& heading, std::wstring& text);

/// The filters of the axis, and its sorts that are active.
Status getFilterCount(IOlapAxis& axis, long& count);
Status getSortCount(IOlapAxis& axis, long& count);

/// The axis of the viewpoint; "Reading OLAP meta data failed." when it cannot be had.
Status getViewpointAxis(IOlapObject& viewpoint, OlapAxisNumber number, ComPtr<IOlapAxis>& axis);

} // namespace zentyr
