// How a connection's description is kept in a file (the ".xml" form of the history and favourites): written from an
// item of the data explorer and read back into one. The connection information transfer installs it at start-up;
// without it these answer through notBuiltYet.
#pragma once

#include "support/Status.h"

#include <string>

namespace zentyr::ui {

class DbItem;

class ConnectionFiles
{
public:
    virtual ~ConnectionFiles() = default;
    /// Writes the item's connection to the file.
    virtual Status save(const DbItem& item, const std::wstring& path) = 0;
    /// Fills the item from the file: its name, description, properties and driver.
    virtual Status load(const std::wstring& path, DbItem& item) = 0;
};

/// Null takes it away. The caller keeps it alive while it is installed.
void installConnectionFiles(ConnectionFiles* files);
Status saveConnectionFile(const DbItem& item, const std::wstring& path);
Status loadConnectionFile(const std::wstring& path, DbItem& item);

} // namespace zentyr::ui
