// The query engine's failures as statuses.
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr {

/// Reports nothing.
Status mapQueryEngineResult(HRESULT result);

/// The status of an engine call. A failure goes into the error chain with the engine's own texts, oldest first.
Status getComErrorDescription(HRESULT result);

} // namespace zentyr
