// What the report reads of a cube's connection text through the engine's parser, and the check that the engine is
// there at all before a dialog hands the user its cube browser.
//
//     OlapConnectionProperties read;
//     RETURN_IF_ERROR(readConnectionProperties(scrambled, read));   // read.dataSource, read.server, read.cube
#pragma once

#include "support/Status.h"

#include <string>
#include <string_view>

namespace zentyr {

struct OlapConnectionProperties
{
    std::wstring dataSource;
    /// The first of the server's properties that the text has, else empty.
    std::wstring server;
    std::wstring cube;
    std::wstring user;
};

/// "OLAP Cube connection failed." when the engine cannot be made.
Status ensureOlapEngineInstalled();

/// From a scrambled connection text. A text without a data source, or without a cube (by its info-cube name or its
/// own), fails with "Reading OLAP meta data failed."; one that the parser refuses with "OLAP Cube connection failed.".
Status readConnectionProperties(std::wstring_view scrambled, OlapConnectionProperties& read);

} // namespace zentyr
