/*
 * Forwards each save and load to one process-wide implementation held by a bare pointer, so a
 * replacement takes effect with the next call and nothing here deletes the old one.
 */
#include "ui/explorer/ConnectionFiles.h"

#include "support/NotBuiltYet.h"

namespace zentyr::ui {

namespace {

ConnectionFiles* installed = nullptr;

} // namespace

void installConnectionFiles(ConnectionFiles* files)
{
    installed = files;
}

Status saveConnectionFile(const DbItem& item, const std::wstring& path)
{
    return installed ? installed->save(item, path) : notBuiltYet("the connection files");
}

Status loadConnectionFile(const std::wstring& path, DbItem& item)
{
    return installed ? installed->load(path, item) : notBuiltYet("the connection files");
}

} // namespace zentyr::ui
