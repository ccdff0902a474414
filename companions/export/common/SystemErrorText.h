// The system's own text of an error code, as a module puts it into a sentence of its own: "The file X could not be
// written: " + systemErrorText(error) + L"."
#pragma once

#include <windows.h>

#include <string>

namespace zentyr {

/// The system's text of `error` without its closing full stop and line break, or "error N" where it has none. A text
/// that names its file by an insert ("%1 is not a valid application") names `subject` there.
std::wstring systemErrorText(DWORD error, const std::wstring& subject = {});

} // namespace zentyr
