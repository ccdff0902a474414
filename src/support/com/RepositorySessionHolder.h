// The repository's logon session, which the whole process shares. The repository is a module of its own
// (interfaces/RepositorySession.h) over one file, which the user's setting `repositoryFileEntry` of the section
// `repositorySection` names. Without that setting there is no repository: every request for the session is refused
// with E_ACCESSDENIED before the holder is asked. With it, the first request loads the module and opens the file; a
// later request gets the same session for as long as the setting names the same file.
//
//     ComPtr<IRepositorySession> session;
//     if (const Status status = statusFromHResult(getRepositorySession(session.put())); failed(status)) ...
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/RepositorySession.h"

#include <string>

namespace zentyr {

inline constexpr wchar_t repositorySection[] = L"Repository";
inline constexpr wchar_t repositoryFileEntry[] = L"File";

/// The file that the user's setting names; empty for none.
std::wstring repositoryFileSetting();

/// Whether a session may be asked for at all: the setting names a file.
bool isRepositorySessionAvailable();

/// The holder: the session for the file of the setting, opened on first need. `logonContext` is the asker's, which
/// a file repository does not need. A failure to load the module or to open the file is answered as it came, with
/// the module's error information.
HRESULT getHeldRepositorySession(ComPtr<IRepositorySession>& session, const void* logonContext = nullptr) noexcept;

/// The only way to the session: null and E_ACCESSDENIED when no session may be asked for, else the holder's.
HRESULT getRepositorySession(IRepositorySession** session, const void* logonContext = nullptr) noexcept;

/// Adds a command of the report (a repository command object) to the repository, in the folder and under the name that
/// the user picks in the repository's publication dialog (RepositoryPublicationPrompt.h); `name`, `author` and
/// `description` are what that dialog starts with, and they, with `uri`, the command's place, are what it gives
/// back. An empty name takes `defaultName`. It takes over one reference to `command` and `defaultName`, and lets both
/// go on every path. A null command gives E_INVALIDARG and records nothing; a refused session is recorded as the
/// thread's current error and answered; a cancelled dialog gives S_FALSE and changes nothing.
HRESULT addRepositoryCommand(IUnknown* command, BSTR* uri, BSTR* name, BSTR* author, BSTR* description,
                             BSTR defaultName) noexcept;

/// The object that shows where an object of the repository lives; it needs the module, not the setting.
HRESULT makeRepositoryIdDisplay(ComPtr<IRepositoryIdDisplay>& display) noexcept;

/// Lets the session and the module go.
void releaseRepositorySession() noexcept;

} // namespace zentyr
