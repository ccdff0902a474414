// The objects that the module hands out over a repository file (interfaces/RepositorySession.h).
#pragma once

#include "interfaces/RepositorySession.h"
#include "framework/ComPtr.h"

#include <string>

namespace zentyr::repository {

/// Opens the file's repository. Sets error information on failure.
HRESULT openSession(const std::wstring& path, ComPtr<IRepositorySession>& session) noexcept;

HRESULT makeIdDisplay(ComPtr<IRepositoryIdDisplay>& display) noexcept;

} // namespace zentyr::repository
