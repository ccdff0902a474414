// How the engine fails: an HRESULT, with a text for the user in the thread's error information.
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::olap {

/// Sets the error information to `description` and answers `result`.
HRESULT failWith(HRESULT result, const std::wstring& description);

} // namespace zentyr::olap
