// How the engine fails: an HRESULT, with a text for the user in the thread's error information.
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::olap {

/// The answer of a cursor or page that is asked for an item after its end.
inline constexpr HRESULT endReached = static_cast<HRESULT>(0x8000000BL);

/// Sets the error information to `description` and answers `result`.
HRESULT failWith(HRESULT result, const std::wstring& description);

} // namespace zentyr::olap
