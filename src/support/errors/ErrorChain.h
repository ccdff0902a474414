// Each thread's current error: a chain, newest first, that tells the whole story of a failure.
//
//     return reportError(FileError::fileNotFound, path);       // where it goes wrong: starts a new chain
//     return reportError(DocumentError::cannotOpen, status);   // a caller with something to add
//
// Nothing clears the chain between calls. Recording an error never throws: without memory the chain stays as it was,
// or becomes "Memory full.".
#pragma once

#include "support/Status.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorMessages.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

/// Makes `code` the current error, on top of `cause`; a cause of Status::ok starts a new chain. Gives `code`.
Status reportError(Status code, Status cause = Status::ok, std::wstring_view insertText = {}) noexcept;

/// Starts a new chain with `code`, and gives it.
Status reportError(Status code, std::wstring_view insertText) noexcept;

/// As reportError, with the description of the thread's COM error object, after `context`, as the insert text.
Status reportComError(Status code, Status cause = Status::ok, std::wstring_view context = {}) noexcept;

/// Starts a new chain with a CSOleErrorInfo, and gives OleError::callFailed.
Status reportOleError(HRESULT result) noexcept;

/// Puts `code` on top of the chain unless it is there already; Status::ok clears the chain. Gives the chain.
CSErrorRef setCurrentErrorCode(Status code) noexcept;

CSErrorRef getCurrentError() noexcept;
/// Changes whenever the thread's current error is replaced by another or cleared, and at nothing else: equal readings
/// before and after a call say that the call left the current error as it found it, without taking the error. Each
/// change takes the next of latestErrorGeneration's, so a thread's generation only grows.
std::uint64_t currentErrorGeneration() noexcept;
/// The generation that the last change of any thread's current error took. Cheaper to read than a thread's own: a
/// reading that has not moved after a call says that no thread changed its error meanwhile; where it moved, this
/// thread's error changed during the call exactly when its generation has passed the reading from before the call.
std::uint64_t latestErrorGeneration() noexcept;
/// The code on top of the current chain, or Status::ok for none: the cause of a failure that a callee recorded but
/// answered only with a flag.
Status getCurrentErrorCode() noexcept;
/// Gives the error's code, or Status::ok for none.
Status setCurrentError(CSErrorRef error) noexcept;
void clearCurrentError() noexcept;

/// The message of the deepest error that has one, and that error's code; failing that, no text and the deepest code.
Status getErrorText(const CSErrorRef& error, std::wstring& text);

/// Shows the chain of `code`, one message box an error, and clears it. Gives Status::ok: the failure has been dealt
/// with.
Status showError(Status code, HWND parent = nullptr);

/// S_OK gives ok, a lack of memory memoryFull, and anything else notSupported. Records nothing.
Status hresultToStatus(HRESULT result) noexcept;

} // namespace zentyr
