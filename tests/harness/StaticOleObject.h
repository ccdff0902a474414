// The storage of an OLE object that shows a bitmap, as a report's picture item writes it: what a report file holds in
// the sub-storage that its OLE object names.
#pragma once

#include "document/RDReportDocument.h"
#include "model/objects/picture/RDOleItem.h"
#include "support/files/Storage.h"
#include "support/pictures/CSGlobalMemory.h"

#include <span>
#include <vector>

namespace zentyr::test {

/// A new sub-storage `name` of `storage` holding a static item of the packed bitmap; false when any step fails.
inline bool writeStaticObject(IStorage& storage, const wchar_t* name, const std::vector<std::uint8_t>& dib)
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    RDOleItem item(*document);
    CSGlobalMemory picture;
    ComPtr<IStorage> object;
    return picture.attachDIB(copyToGlobalMemory(std::as_bytes(std::span(dib)))) && item.createFromDIB(picture) &&
           SUCCEEDED(storage.CreateStorage(name, StorageMode::create, 0, 0, object.put())) &&
           SUCCEEDED(item.copyObjectTo(*object));
}

} // namespace zentyr::test
