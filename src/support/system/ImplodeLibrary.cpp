/*
 * Finds an optional DLL, binds its two entry points and forwards calls to them. The holder and the
 * search flag carry the state between calls. loadImplodeLibrary has to succeed first: callImplode
 * and callExplode do not load anything themselves and give implodeUnavailable until then.
 * Releasing resets both variables, so the next load searches afresh.
 */
#include "support/system/ImplodeLibrary.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileFinder.h"
#include "support/system/CSLibrary.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"

#include <memory>

namespace zentyr {

namespace {

class ImplodeLibrary final : public CSLibrary
{
public:
    using CSLibrary::CSLibrary;

    // Either pointer can be null while the module is loaded, so callers test the pointer as well
    // as isLoaded().
    ImplodeEntry implode = nullptr;
    ExplodeEntry explode = nullptr;

protected:
    Status onLoaded() override
    {
        // A module that can only unpack is still of use.
        bindEntryPoint(implodeEntryPoint::implode, implode);
        bindEntryPoint(implodeEntryPoint::explode, explode);
        return Status::ok;
    }
};

constinit std::unique_ptr<ImplodeLibrary> library;
/// The search is made once: a module that was not found, or did not load, is not looked for again until released.
constinit bool searched = false;

bool isLoaded()
{
    return library && library->isLoaded();
}

} // namespace

bool loadImplodeLibrary()
{
    if (searched)
        return isLoaded();
    // Set before the search, so that a failure below also counts as the answer and later calls do
    // not search the folders again.
    searched = true;

    CSFileFinder finder;
    finder.init(implodeModuleFileName, {.folders = getModuleDirectory(),
                                        .registryKey = installationKey,
                                        .registryValue = commonFilesValue,
                                        .addWindowsFolders = true});
    std::wstring path;
    if (failed(finder.findNext(path))) {
        clearCurrentError();
        return false;
    }
    // The holder stays even when load() fails; isLoaded() therefore asks the library itself and
    // not just the pointer.
    library = std::make_unique<ImplodeLibrary>(path);
    return succeeded(library->load());
}

void releaseImplodeLibrary()
{
    // Must fall together with the holder: left set, it would make every later load return false
    // without a search.
    searched = false;
    library.reset();
}

int callImplode(ImplodeReadCallback read, ImplodeWriteCallback write, char* workBuffer, void* parameter,
                unsigned* compressionType, unsigned* dictionarySize)
{
    if (!isLoaded() || !library->implode)
        return implodeUnavailable;
    return static_cast<int>(library->implode(read, write, workBuffer, parameter, compressionType, dictionarySize));
}

int callExplode(ImplodeReadCallback read, ImplodeWriteCallback write, char* workBuffer, void* parameter)
{
    if (!isLoaded() || !library->explode)
        return implodeUnavailable;
    return static_cast<int>(library->explode(read, write, workBuffer, parameter));
}

} // namespace zentyr
