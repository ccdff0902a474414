// Reads as much of the user's SQL as the engine must understand: its names, and its "{?Name}" parameter markers.
#pragma once

#include "companions/queryengine/drivers/Statement.h"

#include <functional>

namespace zentyr::qe {

struct SqlName
{
    std::wstring text; ///< without its quotes
    bool isQualifier;  ///< a "." follows it
};

/// The words and quoted names outside strings and comments.
std::vector<SqlName> namesIn(std::wstring_view sql);

/// The values of the parameter of a name: one, or a list.
using ParameterLookup = std::function<std::vector<Value>(std::wstring_view name)>;

/// A command with its markers bound, and without a closing ";". A string that holds markers is bound as a whole.
Statement bindCommand(std::wstring_view sql, const ParameterLookup& valuesOf);

} // namespace zentyr::qe
