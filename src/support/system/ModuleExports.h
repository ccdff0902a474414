// Reads whether a module file exports a function from the file's own export table, without loading the module.
// Loading a module to ask reads and relocates every section of it, runs its start-up code and loads what it imports;
// a list of the modules installed beside the server needs only their export tables, a few kilobytes of each file.
//
// The file is untrusted: every offset, count and size that it gives is checked against the file before it is used,
// and a file that is not a module for this process's processor, or is damaged, exports nothing.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// Whether the module file at `path`, a DLL built for the processor that this process runs on, exports a function by
/// the name `name` (matched exactly, as GetProcAddress matches it).
bool moduleFileExports(const std::wstring& path, std::string_view name);

} // namespace zentyr
