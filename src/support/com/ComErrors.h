// Failures across the COM boundary, both ways: our statuses as the HRESULTs and error information that a host sees,
// and the failures of other servers as statuses.
#pragma once

#include "support/Status.h"
#include "support/com/ComMessages.h"

#include <windows.h>

#include <ole2.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentyr {

/// The HRESULT under which a host sees a status or a message: 0x80040000 | (id + 512).
constexpr HRESULT automationErrorCode(std::uint16_t id)
{
    // COM reserves the first codes of an interface's facility for itself.
    constexpr std::uint32_t firstFreeCode = 0x200;
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, id + firstFreeCode);
}

/// Sets the thread's error information and gives the code's HRESULT.
HRESULT raiseComError(REFIID interfaceId, std::uint16_t code, std::wstring_view description) noexcept;

/// The HRESULT of a status that is answered without error information: success, and "Memory full." and "Not
/// implemented.", which have HRESULTs of their own. Nothing for any other status, which is raised.
std::optional<HRESULT> comResultWithoutErrorInfo(Status status) noexcept;

/// A status of comResultWithoutErrorInfo gives its HRESULT. Any other status is raised as the deepest error of its
/// chain that has a message, so that a host learns the cause and not the consequence; a heading that names no file
/// is left out. A chain without any message is raised as the status itself, described as unexplained with the code of
/// its deepest error.
HRESULT comErrorFromStatus(REFIID interfaceId, Status status) noexcept;

/// As comErrorFromStatus, answered with `result` where an interface fixes the code of a failure: the description still
/// tells the cause, "Memory full." included. "Not implemented." keeps its own HRESULT.
HRESULT comErrorWithResult(REFIID interfaceId, HRESULT result, Status status) noexcept;

/// Raises a message of the string table, without inserts; a heading that would name the file is left out. The error
/// chain is left alone.
HRESULT comErrorFromStringId(REFIID interfaceId, StringId message) noexcept;

/// The status for another server's result. Records nothing.
Status mapHResultToStatus(HRESULT result) noexcept;

/// The same, started as a new error chain whose details are the server's error information: "description (source)".
Status statusFromHResult(HRESULT result) noexcept;

/// The repository that all reports share: the session of the file that the user's setting names
/// (support/com/RepositorySessionHolder.h), with a reference of the caller's. Without the setting there is none and
/// the answer is E_NOTIMPL; with it, a null `repository` gives E_POINTER, and a session that cannot be had its failure.
HRESULT getSharedRepositoryObject(IUnknown** repository) noexcept;

} // namespace zentyr
