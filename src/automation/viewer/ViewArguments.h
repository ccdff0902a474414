// How a viewer names a view of the report, and the arguments of the page engine's objects that say which: group paths
// as VARIANT arrays or as texts, drill-down levels, and the context texts of the report-source requests.
//
// A view context text is the group path's numbers joined by "-", outermost level first ("0-3-1"); empty is the whole
// report. A subreport context is fields joined by ":" (empty fields are skipped): a leading field that says nothing,
// the subreport's name, optionally the containing view's group path in the form of a view context, the page of the
// containing view, and the point of that page as two numbers joined by "-". With four fields there is no containing
// group path.
#pragma once

#include "export/job/DSPageRequest.h"

#include <oaidl.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zentyr {

/// A required group path: an array of 16- or 32-bit integers or of variants holding them, also by reference. Anything
/// else, a missing or empty argument too, is DISP_E_TYPEMISMATCH.
HRESULT readGroupPath(const VARIANT& argument, std::vector<std::int32_t>& path);

/// VT_ARRAY | VT_I4 from 0; an empty path is VT_EMPTY.
HRESULT groupPathToVariant(const std::vector<std::int32_t>& path, VARIANT& result);

/// An optional 16- or 32-bit integer, 0 when missing; its low 16 bits. Another type is DISP_E_TYPEMISMATCH.
HRESULT readDrillDownLevel(const VARIANT& argument, std::uint16_t& level);

/// The numbers of a view context text. A piece that is no number reads as 0.
std::vector<std::int32_t> parseViewContext(std::wstring_view text);

/// Fills the subreport part of the view: report name, containing group path and page, and the point. Empty leaves the
/// view in the main report. Too few fields, or a point without both numbers, is E_INVALIDARG.
HRESULT parseSubreportContext(std::wstring_view text, DSPageRequest& view);

/// Both texts of a request in one view.
HRESULT parseViewRequest(std::wstring_view viewContext, std::wstring_view subreportContext, DSPageRequest& view);

} // namespace zentyr
