// The loaded ufmanager.dll. There is one in a process, loaded by the first formula interface that is initialised; the
// rest of the server reaches it through UserFunctions.h.
#pragma once

#include "interfaces/UFManager.h"
#include "support/system/CSLibrary.h"

namespace zentyr {

namespace UserFunctionError {
DEFINE_STATUS(entryPointMissing, 31681, "");
DEFINE_STATUS(toWordsModuleMissing, 31684, "");
DEFINE_STATUS(managerNotFound, 31685, "ufmanager.dll is not found.");
} // namespace UserFunctionError

class UFManagerLibrary final : public CSLibrary
{
public:
    using CSLibrary::CSLibrary;

    /// Null unless the manager is loaded.
    static const UFManagerLibrary* instance();
    /// Finds and loads the manager unless it is loaded. After a failure the next call searches again.
    static Status loadInstance();
    static void unloadInstance();

    decltype(UFManagerInitialize)* initialize = nullptr;
    decltype(UFManagerTerminate)* terminate = nullptr;
    decltype(UFManagerGetVersion)* getVersion = nullptr;
    decltype(UFManagerErrorHandler)* errorHandler = nullptr;
    decltype(UFManagerGetNUserFunctions)* getFunctionCount = nullptr;
    decltype(UFManagerLookUpUF)* lookUp = nullptr;
    decltype(UFManagerLoadUFText)* loadText = nullptr;
    decltype(UFManagerLoadUFModuleName)* loadModuleName = nullptr;
    decltype(UFManagerLoadUFTemplate)* loadTemplate = nullptr;
    decltype(UFManagerFreeString)* freeString = nullptr;
    decltype(UFManagerGetNInUseUFLs)* getUsedLibraryCount = nullptr;
    decltype(UFManagerGetFunctionInfo)* getFunctionInfo = nullptr;
    decltype(UFManagerUsingFunction)* usingFunction = nullptr;
    decltype(UFManagerNotUsingFunction)* notUsingFunction = nullptr;
    decltype(UFManagerGetNthInUseUFLInfo)* getUsedLibrary = nullptr;
    decltype(UFManagerCallUFEntry)* call = nullptr;
    decltype(UFManagerCallUFMemCalc)* measure = nullptr;
    decltype(UFManagerStartJob)* startJob = nullptr;
    decltype(UFManagerEndJob)* endJob = nullptr;
    decltype(UFManagerSaveUFLState)* saveState = nullptr;
    decltype(UFManagerRestoreUFLState)* restoreState = nullptr;
    decltype(UFManagerGetZTToWordsDLLLoadStatus)* getToWordsStatus = nullptr;
    decltype(UFManagerTranslateNumberToWordsUnicode)* translateToWords = nullptr;

private:
    Status onLoaded() override;
};

} // namespace zentyr
