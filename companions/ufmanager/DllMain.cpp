// The exports of ufmanager.dll (interfaces/UFManager.h). No exception leaves them.
#include "companions/ufmanager/LibraryCatalogue.h"
#include "companions/ufmanager/NumberWords.h"

#include <memory>
#include <mutex>
#include <new>

namespace zentyr {
namespace {

constexpr std::uint16_t managerVersion = 0x0100;
constexpr std::uint16_t serverStatusMemoryFull = 14594;

HMODULE thisModule = nullptr;

// The catalogue changes only while nobody has the manager initialised, so the calls in between need no lock. It is
// never destroyed with the module: libraries cannot be freed from within the loader.
std::mutex lifetime;
int initialisationCount = 0;
LibraryCatalogue* catalogue = nullptr;

std::wstring moduleFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    while (GetModuleFileNameW(thisModule, path.data(), static_cast<DWORD>(path.size())) == path.size())
        path.resize(2 * path.size());
    return path.substr(0, path.rfind(L'\\') + 1);
}

template <typename Result, typename Work>
Result orWithoutMemory(Result fallback, Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return fallback;
    }
}

const LibraryCatalogue::Function* functionAt(std::uint16_t index)
{
    return catalogue ? catalogue->function(index) : nullptr;
}

const UFLibrary* libraryNamed(const wchar_t* name)
{
    const LibraryCatalogue::Library* library = catalogue && name ? catalogue->findLibrary(name) : nullptr;
    return library ? library->contents : nullptr;
}

std::vector<const LibraryCatalogue::Library*> usedLibraries()
{
    using List = std::vector<const LibraryCatalogue::Library*>;
    return orWithoutMemory(List(), [] { return catalogue ? catalogue->usedLibraries() : List(); });
}

/// Hands out a copy of what `describe` says of a function.
template <typename Describe>
void handOutText(std::uint16_t index, wchar_t** text, Describe describe)
{
    const LibraryCatalogue::Function* function = functionAt(index);
    *text = orWithoutMemory<wchar_t*>(
        nullptr, [&] { return function ? SysAllocString(std::wstring(describe(*function)).c_str()) : nullptr; });
}

void tellLibraries(decltype(UFLibrary::startJob) UFLibrary::* notify, UFJob job)
{
    if (!catalogue)
        return;
    for (const LibraryCatalogue::Library& library : catalogue->libraries()) {
        if (library.contents->*notify)
            (library.contents->*notify)(job);
    }
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD, void*)
{
    thisModule = module;
    return TRUE;
}

std::uint16_t __stdcall UFManagerInitialize(std::uint16_t)
{
    return orWithoutMemory(serverStatusMemoryFull, []() -> std::uint16_t {
        const std::scoped_lock lock(lifetime);
        if (initialisationCount == 0) {
            auto loaded = std::make_unique<LibraryCatalogue>();
            if (const std::wstring folder = moduleFolder(); !folder.empty())
                loaded->loadFolder(folder);
            catalogue = loaded.release();
        }
        ++initialisationCount;
        return 0;
    });
}

void __stdcall UFManagerTerminate()
{
    const std::scoped_lock lock(lifetime);
    if (initialisationCount > 0 && --initialisationCount == 0)
        const std::unique_ptr<LibraryCatalogue> unloaded(std::exchange(catalogue, nullptr));
}

std::uint16_t __stdcall UFManagerGetVersion()
{
    return managerVersion;
}

std::uint16_t __stdcall UFManagerGetNUserFunctions()
{
    return catalogue ? catalogue->functionCount() : 0;
}

BOOL __stdcall UFManagerLookUpUF(const wchar_t* name, std::uint16_t* index)
{
    const std::optional<std::uint16_t> found = catalogue && name ? catalogue->findFunction(name) : std::nullopt;
    if (found)
        *index = *found;
    return found.has_value();
}

const UFFunctionInfo* __stdcall UFManagerGetFunctionInfo(std::uint16_t index)
{
    const auto* function = functionAt(index);
    return function ? function->entry->info : nullptr;
}

void __stdcall UFManagerLoadUFText(std::uint16_t index, wchar_t** text)
{
    handOutText(index, text, [](const auto& function) { return functionText(*function.entry); });
}

void __stdcall UFManagerLoadUFTemplate(std::uint16_t index, wchar_t** text)
{
    handOutText(index, text, [](const auto& function) { return functionTemplate(*function.entry); });
}

void __stdcall UFManagerLoadUFModuleName(std::uint16_t index, wchar_t** text)
{
    handOutText(index, text, [](const auto& function) { return function.library->name; });
}

void __stdcall UFManagerErrorHandler(const FLLibraryCallBlock* block, UFResult, wchar_t** text)
{
    handOutText(block->functionIndex, text, [&](const auto& function) {
        const auto getErrorText = function.library->contents->getErrorText;
        const wchar_t* words = getErrorText ? getErrorText(block) : nullptr;
        return words ? words : L"";
    });
}

void __stdcall UFManagerFreeString(wchar_t* text)
{
    SysFreeString(text);
}

void __stdcall UFManagerUsingFunction(std::uint16_t index)
{
    if (const auto* function = functionAt(index))
        ++function->library->useCount;
}

void __stdcall UFManagerNotUsingFunction(std::uint16_t index)
{
    if (const auto* function = functionAt(index))
        --function->library->useCount;
}

std::uint16_t __stdcall UFManagerGetNInUseUFLs()
{
    return static_cast<std::uint16_t>(usedLibraries().size());
}

UFResult __stdcall UFManagerGetNthInUseUFLInfo(std::uint16_t n, std::uint16_t* firstIndex, UFLibraryInfo* info)
{
    const auto used = usedLibraries();
    if (n >= used.size() || info->size < sizeof(UFLibraryInfo))
        return UFResult::badCall;
    *firstIndex = used[n]->firstIndex;
    *info = {.functionCount = used[n]->contents->functionCount, .functions = used[n]->contents->functions};
    used[n]->name.copy(info->name, UFLibraryInfo::nameCapacity - 1);
    return UFResult::ok;
}

UFResult __stdcall UFManagerCallUFEntry(std::uint16_t index, FLLibraryCallBlock* block)
{
    const auto* function = functionAt(index);
    return function ? function->entry->call(block) : UFResult::badCall;
}

UFResult __stdcall UFManagerCallUFMemCalc(std::uint16_t index, FLLibraryArrayInfo* query)
{
    const auto* function = functionAt(index);
    return function && function->entry->measure ? function->entry->measure(query) : UFResult::badCall;
}

void __stdcall UFManagerStartJob(UFJob job)
{
    tellLibraries(&UFLibrary::startJob, job);
}

void __stdcall UFManagerEndJob(UFJob job)
{
    tellLibraries(&UFLibrary::endJob, job);
}

UFResult __stdcall UFManagerSaveUFLState(UFJob job, const wchar_t* name, const void** state, std::uint32_t* size)
{
    *state = nullptr;
    *size = 0;
    const UFLibrary* library = libraryNamed(name);
    if (!library)
        return UFResult::badCall;
    return library->saveState ? library->saveState(job, state, size) : UFResult::ok;
}

UFResult __stdcall UFManagerRestoreUFLState(UFJob job, const wchar_t* name, const void* state)
{
    const UFLibrary* library = libraryNamed(name);
    if (!library)
        return UFResult::badCall;
    return library->restoreState ? library->restoreState(job, state) : UFResult::ok;
}

// The English words are built in, so there is no module that could be missing.
std::uint16_t __stdcall UFManagerGetZTToWordsDLLLoadStatus()
{
    return 0;
}

HGLOBAL __stdcall UFManagerTranslateNumberToWordsUnicode(double value, int decimals, UFWordsForm form)
{
    return orWithoutMemory<HGLOBAL>(nullptr, [&]() -> HGLOBAL {
        const std::optional<std::wstring> words = numberToWords(value, decimals, form);
        GlobalMemory memory(words ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (words->size() + 1) * sizeof(wchar_t))
                                  : nullptr);
        const LockedGlobal<wchar_t> text(memory.get());
        if (!text)
            return nullptr;
        words->copy(text.get(), words->size());
        return memory.detach();
    });
}

} // extern "C"

} // namespace zentyr
