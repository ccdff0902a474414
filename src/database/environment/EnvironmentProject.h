// The development environment's project and the environment that owns it, published as two global properties of the
// shared query-engine session ("DTE Project" and "DTE Object"), where a database driver that needs the environment
// finds them. Each call replaces the value of the last; the properties live as long as the session.
//
//     RETURN_IF_ERROR(setEnvironmentProject(hostsProject));
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr {

inline constexpr wchar_t environmentProjectProperty[] = L"DTE Project";
inline constexpr wchar_t environmentObjectProperty[] = L"DTE Object";

/// Publishes the project (which may be null), and the environment that a project offering the project interface gives.
Status setEnvironmentProject(IUnknown* project);
/// Publishes the environment object (which may be null).
Status setEnvironmentObject(IUnknown* environment);

} // namespace zentyr
