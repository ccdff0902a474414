#include "export/DSExportModuleLibrary.h"

#include "export/ExportMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status DSExportModuleLibrary::terminateUnlessSupported(bool supported)
{
    if (supported)
        return Status::ok;
    m_terminate();
    return reportError(ExportError::unsupportedVersion, name());
}

} // namespace zentyr
