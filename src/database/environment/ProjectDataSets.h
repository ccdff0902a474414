// The ADO.NET data sets that a development environment's project offers the data explorer: the typed dataset classes
// of its code model (DataSetClasses.h), by their full names.
//
//     std::vector<std::wstring> names;
//     if (listProjectDataSets(HostDesignContext::current().getDataObject(), names))
//         ... // the project answered; `names` may still be empty
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr {

/// True when the host's project was reached and walked, the names of its data sets appended; false for a host that
/// is no such project, or whose code model failed to answer (what was found before the failure is not kept).
bool listProjectDataSets(IUnknown* host, std::vector<std::wstring>& names);

} // namespace zentyr
