#include "automation/module/SharedState.h"

#include "database/engine/QueryEngineHolder.h"
#include "designer/interfaces/HostDesignContext.h"
#include "export/ExportModuleRegistry.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formula/userfunctions/UserFunctions.h"
#include "support/drawing/GdiHelpers.h"
#include "support/errors/ErrorExceptions.h"
#include "support/options/CSOptionStore.h"

#include <ole2.h>

namespace zentyr {
namespace {

/// The export modules are listed again, and loaded again, by the next export.
void freeExportModuleTables()
{
    ExportModuleRegistry::instance().release();
}

/// The host's data object and list of designers, which the report expert kept.
void releaseHostDesignContext()
{
    HostDesignContext::current().clear();
}

/// Renders what the process has copied, so that it can still be pasted when the objects behind it have gone.
void flushClipboard()
{
    DWORD process = 0;
    const HWND owner = GetClipboardOwner();
    if (owner && GetWindowThreadProcessId(owner, &process) && process == GetCurrentProcessId())
        OleFlushClipboard();
}

// Users come before what they use: the host's objects kept for the designer, the data explorer, the database layer's
// engine, user functions, export modules, the chart library, drawing objects, options, default formats, and the
// clipboard last.
constexpr void (*shutDownSteps[])() = {
    releaseHostDesignContext, releaseSharedQueryEngine, unloadUserFunctionManager, freeExportModuleTables,
    releaseGdiObjects,        saveAllOptionGroups,      freeOptionGroups,          saveDefaultFieldFormats,
    freeDefaultFieldFormats,  flushClipboard,
};

} // namespace

void releaseSharedState() noexcept
{
    for (const auto step : shutDownSteps) {
        // There is nobody to tell of a failure, and it must not cost the later steps.
        ignoreStatus(catchErrors([&] {
            step();
            return Status::ok;
        }));
    }
}

} // namespace zentyr
