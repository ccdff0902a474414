/*
 * Holds the process's one manager object and binds the library's entry points to typed function
 * pointers. Loading finds the file, loads it into a local object and publishes that object only
 * once it is complete. Loading and unloading take the same mutex. A pointer obtained from instance
 * is valid only until unloadInstance destroys the object.
 */
#include "formula/userfunctions/UFManagerLibrary.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileFinder.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"

#include <memory>
#include <mutex>

namespace zentyr {
namespace {

std::unique_ptr<UFManagerLibrary> manager;
std::mutex loading;

} // namespace

const UFManagerLibrary* UFManagerLibrary::instance()
{
    return manager && manager->isLoaded() ? manager.get() : nullptr;
}

Status UFManagerLibrary::loadInstance()
{
    const std::scoped_lock lock(loading);
    // A caller that waited for the lock while another one loaded the manager finds it here and
    // does not load it twice.
    if (instance())
        return Status::ok;

    CSFileFinder finder;
    finder.init(ufManagerFileName, {.folders = getModuleDirectory(),
                                    .registryKey = installationKey,
                                    .registryValue = commonFilesValue,
                                    .addWindowsFolders = true});
    std::wstring path;
    // Only the first file found is tried. If that one does not load, the search does not go on to
    // another.
    if (failed(finder.findNext(path)))
        return reportError(UserFunctionError::managerNotFound);

    auto library = std::make_unique<UFManagerLibrary>(path);
    RETURN_IF_ERROR(library->load());
    // Reached only after a successful load. On an earlier return the local object is destroyed and
    // the static pointer keeps its old value.
    manager = std::move(library);
    return Status::ok;
}

void UFManagerLibrary::unloadInstance()
{
    const std::scoped_lock lock(loading);
    manager.reset();
}

Status UFManagerLibrary::onLoaded()
{
    // The chain stops at the first entry point that cannot be bound, and those after it stay null.
    // The wrappers in UserFunctions.cpp test only the manager and not the single pointers, so they
    // depend on this check covering every pointer they call.
    const bool isComplete =
        bindEntryPoint("UFManagerInitialize", initialize) && bindEntryPoint("UFManagerTerminate", terminate) &&
        bindEntryPoint("UFManagerGetVersion", getVersion) && bindEntryPoint("UFManagerErrorHandler", errorHandler) &&
        bindEntryPoint("UFManagerGetNUserFunctions", getFunctionCount) && bindEntryPoint("UFManagerLookUpUF", lookUp) &&
        bindEntryPoint("UFManagerLoadUFText", loadText) &&
        bindEntryPoint("UFManagerLoadUFModuleName", loadModuleName) &&
        bindEntryPoint("UFManagerLoadUFTemplate", loadTemplate) && bindEntryPoint("UFManagerFreeString", freeString) &&
        bindEntryPoint("UFManagerGetNInUseUFLs", getUsedLibraryCount) &&
        bindEntryPoint("UFManagerGetFunctionInfo", getFunctionInfo) &&
        bindEntryPoint("UFManagerUsingFunction", usingFunction) &&
        bindEntryPoint("UFManagerNotUsingFunction", notUsingFunction) &&
        bindEntryPoint("UFManagerGetNthInUseUFLInfo", getUsedLibrary) && bindEntryPoint("UFManagerCallUFEntry", call) &&
        bindEntryPoint("UFManagerCallUFMemCalc", measure) && bindEntryPoint("UFManagerStartJob", startJob) &&
        bindEntryPoint("UFManagerEndJob", endJob) && bindEntryPoint("UFManagerSaveUFLState", saveState) &&
        bindEntryPoint("UFManagerRestoreUFLState", restoreState) &&
        bindEntryPoint("UFManagerGetZTToWordsDLLLoadStatus", getToWordsStatus) &&
        bindEntryPoint("UFManagerTranslateNumberToWordsUnicode", translateToWords);
    return isComplete ? Status::ok : reportError(UserFunctionError::entryPointMissing, name());
}

} // namespace zentyr
