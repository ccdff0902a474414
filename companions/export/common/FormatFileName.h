// The names that the files of an export carry where a destination places or sends them. A format may give a file of
// its job a name of its own in the first text of the file's job entry (ExportFormatJobEntry::texts, which the server
// hands to the destination unchanged): the XML module names its schema after the XML file name of its block. A file
// without one is named after the export's main file (orders.xml, then orders.xsd), or by the pattern that the
// server makes from the export's title (Q1.xsd) where there is no main file to follow.
#pragma once

#include "interfaces/ExportModule.h"

#include <string>
#include <string_view>

namespace zentyr {

/// Which text of a file's job entry holds the file's own name.
inline constexpr std::size_t ownFileNameText = 0;

/// The last part of a path, after its last separator.
std::wstring_view fileNamePart(std::wstring_view path);

/// The file name that `entry`'s format gives it, when that is a plain name that a folder may hold (no separator, no
/// character that a name may not hold); else empty. A name from a block never reaches another folder.
std::wstring ownFileName(const DestinationFormatEntry* entry);

/// The name of a file beside `mainFile` that has its stem and the extension `extension` (without its dot); empty
/// when either is.
std::wstring besideName(std::wstring_view mainFile, std::wstring_view extension);

} // namespace zentyr
