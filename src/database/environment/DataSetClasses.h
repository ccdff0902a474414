// The typed datasets of a development environment's project: the classes of its code model that derive from
// "System.Data.DataSet", found by walking the code elements through their interfaces by slot (HostSlots.h).
//
//     std::vector<std::wstring> names;
//     bool reached = false;
//     RETURN_IF_FAILED(findDataSetClasses(host, names, reached));
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr {

inline constexpr wchar_t dataSetBaseClass[] = L"System.Data.DataSet";

/// Appends the full names of the project's classes derived from the dataset class (not that class itself). `reached`
/// says whether the code model was reached: a host without the project interface gives S_OK and false. A failing call
/// of the host ends the walk with its result.
HRESULT findDataSetClasses(IUnknown* host, std::vector<std::wstring>& names, bool& reached);

/// The same below a collection of code elements.
HRESULT collectDataSetClasses(IUnknown* elements, std::vector<std::wstring>& names);

} // namespace zentyr
