// The folders that the installation names under the product's machine-wide registry key.
#pragma once

#include "support/Status.h"

#include <string>

namespace zentyr {

/// Status::notSupported when the key or the value is missing. A value that is not a plain text is no failure, but
/// leaves `text` as it is.
Status readProductRegistryString(const std::wstring& valueName, std::wstring& text);

Status readChartSupportPath(std::wstring& path);
Status readCommonFilesPath(std::wstring& path);

} // namespace zentyr
