// The rest of the conversions between the report and the query engine: parameter values as the engine takes them,
// comparing two values as the engine's objects hold them, and connection properties made or merged by name.
#pragma once

#include "database/engine/EngineValues.h"
#include "interfaces/QueryEngine.h"

namespace zentyr {

class DSPromptingVarValue;

/// The values of a parameter as one VARIANT: a value or a range, or an array of them when there are several. Ranges
/// are the engine's own objects. An array that cannot be made is Status::memoryFull.
Status variantFromParameterValues(IQueryEngine& engine, const DSPromptingVarValue& values, ValueType type,
                                  Variant& variant);

/// Of the same type and the same value. NaN equals nothing; a type that cannot be compared gives E_INVALIDARG.
HRESULT variantsEqual(const VARIANT& a, const VARIANT& b, bool& equal);

/// A new property, in no collection, for a connection's properties. With `preQueryEngineNames` the logon names of
/// older reports ("Server Type", "Server Name", "Database Name") become the names that every driver knows. A Boolean
/// value keeps its type; any other becomes text.
HRESULT createConnectionProperty(IQueryEngine& engine, bool preQueryEngineNames, std::wstring_view name,
                                 const VARIANT& value, ComPtr<IQEProperty>& property);

/// Each property of `source` takes the place of the one of its name in `target`.
Status mergeConnectionProperties(IQEProperties* source, IQEProperties* target);

} // namespace zentyr
