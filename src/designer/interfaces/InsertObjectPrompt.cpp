#include "designer/interfaces/InsertObjectPrompt.h"

#include "framework/OleClientItem.h"

namespace zentyr {
namespace {

/// Makes the object with one of OLE's creation functions, given the item's site and its new storage.
template <class Create>
bool createInto(OleClientItem& item, Create create)
{
    HRESULT result = item.createItemStorage();
    ComPtr<IUnknown> object;
    if (SUCCEEDED(result))
        result = create(item.getClientSite(), item.getStorage(), object.putVoid());
    if (SUCCEEDED(result))
        result = item.attachLoadedObject(*object);
    return item.finishCreate(result);
}

bool createNew(OleClientItem& item, const CLSID& classId)
{
    return createInto(item, [&](IOleClientSite* site, IStorage* storage, void** object) {
        return OleCreate(classId, IID_IUnknown, OLERENDER_DRAW, nullptr, site, storage, object);
    });
}

bool createLinkToFile(OleClientItem& item, const std::wstring& path)
{
    return createInto(item, [&](IOleClientSite* site, IStorage* storage, void** object) {
        return OleCreateLinkToFile(path.c_str(), IID_IUnknown, OLERENDER_DRAW, nullptr, site, storage, object);
    });
}

} // namespace

bool createChosenObject(const InsertObjectPrompt& choice, OleClientItem& item)
{
    const bool made = choice.source == InsertedObjectSource::newObject ? createNew(item, choice.classId)
                      : choice.link                                    ? createLinkToFile(item, choice.path)
                                                                       : item.createFromFile(choice.path);
    // An object that cannot take the icon is still made, and shown as its content.
    if (made && choice.icon)
        (void)item.setIconicMetafile(choice.icon.get());
    return made;
}

} // namespace zentyr
