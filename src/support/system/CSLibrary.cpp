#include "support/system/CSLibrary.h"

#include "support/errors/ErrorChain.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"

#include <utility>

namespace zentyr {

namespace {

// The list of loaded holders runs through the holders themselves, and nothing here has a destructor: a static holder
// may leave the list at any point of the module's termination.
constinit CSLibrary* lastLoaded = nullptr;
constinit SRWLOCK listLock = SRWLOCK_INIT;

[[nodiscard]] auto lockList()
{
    AcquireSRWLockExclusive(&listLock);
    return ScopeExit([] { ReleaseSRWLockExclusive(&listLock); });
}

CSLibrary* latestLoadedHolder()
{
    const auto lock = lockList();
    return lastLoaded;
}

ModuleHandle loadWithoutMessageBoxes(const std::wstring& name)
{
    // The thread's mode, because the process's belongs to the host and its other threads.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    ModuleHandle module(LoadLibraryW(name.c_str()));
    SetThreadErrorMode(previousMode, nullptr);
    return module;
}

} // namespace

CSLibrary::CSLibrary(std::wstring name) : m_name(std::move(name)) {}

CSLibrary::~CSLibrary()
{
    unregisterLibrary();
}

Status CSLibrary::load()
{
    if (m_failed)
        return reportError(LibraryError::refused, m_name);
    if (m_module)
        return Status::ok;

    m_module = loadWithoutMessageBoxes(m_name);
    if (!m_module)
        return reportError(LibraryError::notFound, m_name);

    ScopeExit freeLibrary([this] { m_module.reset(); });
    if (const Status verdict = onLoaded(); failed(verdict)) {
        m_failed = true;
        return verdict == LibraryError::refused ? verdict : reportError(LibraryError::invalid, verdict, m_name);
    }
    freeLibrary.dismiss();
    registerLibrary();
    return Status::ok;
}

Status CSLibrary::unload()
{
    if (!m_loaded)
        return Status::ok;
    // The library goes whether or not it could wind up.
    ignoreStatus(onUnloading());
    unregisterLibrary();
    m_module.reset();
    return Status::ok;
}

std::wstring CSLibrary::getLibraryBaseName() const
{
    return toLower(splitPath(m_name).name);
}

void CSLibrary::unloadAll()
{
    while (CSLibrary* library = latestLoadedHolder())
        ignoreStatus(library->unload());
}

void CSLibrary::registerLibrary()
{
    const auto lock = lockList();
    m_loadedBefore = std::exchange(lastLoaded, this);
    m_loaded = true;
}

void CSLibrary::unregisterLibrary()
{
    const auto lock = lockList();
    if (!std::exchange(m_loaded, false))
        return;
    CSLibrary** link = &lastLoaded;
    while (*link != this)
        link = &(*link)->m_loadedBefore;
    *link = std::exchange(m_loadedBefore, nullptr);
}

} // namespace zentyr
