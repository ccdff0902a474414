// A group's specified groups as hosts give and take them: a two-row array, a column for each group, its name in
// the first row and its condition's text in the second.
#pragma once

#include <windows.h>

#include <ole2.h>

namespace zentyr {

class RDGroupOptions;

/// Puts the options' specified groups in a new array of strings.
HRESULT returnSpecifiedGroups(const RDGroupOptions& options, VARIANT* groups);
/// Replaces the options' specified groups with those of an array of strings or of variants (by value or by
/// reference); columns whose name is empty are skipped, and the others mode stays as it was.
HRESULT takeSpecifiedGroups(const VARIANT* groups, RDGroupOptions& options);

} // namespace zentyr
