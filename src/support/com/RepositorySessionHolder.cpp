#include "support/com/RepositorySessionHolder.h"

#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "support/com/ComErrors.h"
#include "support/com/RepositoryPublicationPrompt.h"
#include "interfaces/RepositoryCommands.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileFinder.h"
#include "support/system/CSLibrary.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"

#include <memory>
#include <utility>

namespace zentyr {

namespace {

class RepositoryLibrary final : public CSLibrary
{
public:
    using CSLibrary::CSLibrary;
    ~RepositoryLibrary() override { ignoreStatus(unload()); }

    OpenRepositorySessionEntry openSession = nullptr;
    MakeRepositoryIdDisplayEntry makeIdDisplay = nullptr;

    // What the holder holds.
    std::wstring path;
    ComPtr<IRepositorySession> session;

protected:
    Status onLoaded() override
    {
        if (!bindEntryPoint(repositoryEntryPoint::openSession, openSession) ||
            !bindEntryPoint(repositoryEntryPoint::makeIdDisplay, makeIdDisplay))
            return LibraryError::invalid;
        return Status::ok;
    }

    Status onUnloading() override
    {
        session = nullptr;
        path.clear();
        return Status::ok;
    }
};

constinit SRWLOCK holderLock = SRWLOCK_INIT;

[[nodiscard]] auto lockHolder()
{
    AcquireSRWLockExclusive(&holderLock);
    return ScopeExit([] { ReleaseSRWLockExclusive(&holderLock); });
}

std::unique_ptr<RepositoryLibrary>& library()
{
    static std::unique_ptr<RepositoryLibrary> held;
    return held;
}

/// Under the lock.
HRESULT loadLibrary()
{
    std::unique_ptr<RepositoryLibrary>& held = library();
    if (held && held->isLoaded())
        return S_OK;
    CSFileFinder finder;
    finder.init(repositoryModuleFileName,
                {.folders = getModuleDirectory(), .registryKey = installationKey, .registryValue = commonFilesValue});
    std::wstring found;
    if (failed(finder.findNext(found))) {
        clearCurrentError();
        return REGDB_E_CLASSNOTREG;
    }
    held = std::make_unique<RepositoryLibrary>(found);
    if (failed(held->load())) {
        clearCurrentError();
        held.reset();
        return REGDB_E_CLASSNOTREG;
    }
    return S_OK;
}

} // namespace

std::wstring repositoryFileSetting()
{
    return getUserProfileString(repositorySection, repositoryFileEntry);
}

bool isRepositorySessionAvailable()
{
    return !repositoryFileSetting().empty();
}

HRESULT getHeldRepositorySession(ComPtr<IRepositorySession>& session, const void*) noexcept
{
    session = nullptr;
    return comBoundary([&] {
        const std::wstring path = repositoryFileSetting();
        if (path.empty())
            return E_NOTIMPL;
        const auto lock = lockHolder();
        RETURN_IF_FAILED(loadLibrary());
        RepositoryLibrary& held = *library();
        if (!held.session || held.path != path) {
            held.session = nullptr;
            held.path.clear();
            RETURN_IF_FAILED(held.openSession(path.c_str(), held.session.put()));
            held.path = path;
        }
        session = held.session;
        return S_OK;
    });
}

HRESULT getRepositorySession(IRepositorySession** session, const void* logonContext) noexcept
{
    if (!session)
        return E_POINTER;
    *session = nullptr;
    if (!isRepositorySessionAvailable())
        return E_ACCESSDENIED;
    ComPtr<IRepositorySession> held;
    const HRESULT result = getHeldRepositorySession(held, logonContext);
    *session = held.detach();
    return result;
}

HRESULT getSharedRepositoryObject(IUnknown** repository) noexcept
{
    if (!isRepositorySessionAvailable()) {
        if (repository)
            *repository = nullptr;
        return E_NOTIMPL;
    }
    if (!repository)
        return E_POINTER;
    *repository = nullptr;
    ComPtr<IRepositorySession> held;
    RETURN_IF_FAILED(getHeldRepositorySession(held));
    *repository = held.detach();
    return S_OK;
}

HRESULT addRepositoryCommand(IUnknown* command, BSTR* uri, BSTR* name, BSTR* author, BSTR* description,
                             BSTR defaultName) noexcept
{
    const Bstr ownedName = Bstr::adopt(defaultName);
    const ComPtr<IUnknown> ownedCommand = ComPtr<IUnknown>::adopt(command);
    if (!command)
        return E_INVALIDARG;
    ComPtr<IRepositorySession> session;
    const HRESULT result = getRepositorySession(session.put());
    if (FAILED(result)) {
        ignoreStatus(statusFromHResult(result));
        return result;
    }
    if (!uri || !name || !author || !description)
        return E_POINTER;
    return comBoundary([&]() -> HRESULT {
        const ComPtr<IRepositoryCommand> published = ownedCommand.as<IRepositoryCommand>();
        const ComPtr<IRepositoryObject> stored = ownedCommand.as<IRepositoryObject>();
        if (!published || !stored)
            return E_NOINTERFACE;

        RepositoryPublicationPrompt prompt(session, repositoryCommandKind);
        prompt.name = bstrView(*name);
        prompt.author = bstrView(*author);
        prompt.description = bstrView(*description);
        if (const Status status = promptUser(prompt); failed(status)) {
            if (status != Status::userCancelled)
                return comErrorFromStatus(__uuidof(IRepositorySession), status);
            clearCurrentError();
            return S_FALSE;
        }
        if (prompt.name.empty())
            prompt.name = ownedName.str();
        const Bstr givenName(prompt.name);
        RETURN_IF_FAILED(published->put_Name(givenName.get()));
        RETURN_IF_FAILED(published->put_Author(Bstr(prompt.author).get()));
        RETURN_IF_FAILED(published->put_Description(Bstr(prompt.description).get()));

        Bstr id;
        if (prompt.replacedId.empty()) {
            Bstr folder(prompt.folderId);
            if (prompt.folderId.empty())
                RETURN_IF_FAILED(session->GetTopFolderId(folder.put()));
            RETURN_IF_FAILED(session->AddObject(folder.get(), Bstr(repositoryCommandKind).get(), givenName.get(),
                                                stored.get(), id.put()));
        } else {
            id = Bstr(prompt.replacedId);
            LONG version = 0;
            RETURN_IF_FAILED(session->UpdateObject(id.get(), stored.get(), &version));
            RETURN_IF_FAILED(session->RenameObject(id.get(), givenName.get()));
        }

        Bstr givenUri(std::wstring(repositoryObjectScheme) + id.str());
        Bstr givenAuthor(prompt.author);
        Bstr givenDescription(prompt.description);
        Bstr keptName(prompt.name);
        for (BSTR* old : {uri, name, author, description})
            const Bstr released = Bstr::adopt(std::exchange(*old, nullptr));
        *uri = givenUri.detach();
        *name = keptName.detach();
        *author = givenAuthor.detach();
        *description = givenDescription.detach();
        return S_OK;
    });
}

HRESULT makeRepositoryIdDisplay(ComPtr<IRepositoryIdDisplay>& display) noexcept
{
    display = nullptr;
    return comBoundary([&] {
        const auto lock = lockHolder();
        RETURN_IF_FAILED(loadLibrary());
        return library()->makeIdDisplay(display.put());
    });
}

void releaseRepositorySession() noexcept
{
    const auto lock = lockHolder();
    library().reset();
}

} // namespace zentyr
