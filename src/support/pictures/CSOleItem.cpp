/*
 * Static items are made by wrapping a metafile or bitmap in a data object for OLE to draw from;
 * stored ones are loaded from a sub-storage found by the item's name. Loading takes over the
 * number, flag and aspect first, then opens the storage, loads the object and finishes the item.
 * If that fails, keepStoredObject can hold on to the stored object, and saving then copies it
 * instead of what the item shows. Replacing the document's file needs handsOffStorage before and
 * saveCompleted after, because the item keeps storages of that file open.
 */
#include "support/pictures/CSOleItem.h"

#include "support/pictures/DrawnBitmap.h"

#include "framework/PictureDataObject.h"
#include "support/drawing/StretchModeScope.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/PictureMessages.h"
#include "support/pictures/PlaceableMetafile.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"

#include <vector>

namespace zentyr {
namespace {

/// The first four bytes of a placeable Windows metafile.
constexpr std::uint32_t placeableMetafileKey = 0x9AC6CDD7;

/// The item's sub-storage, opened for reading and writing in a transaction.
constexpr DWORD itemStorageOpenMode = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// STGM_CREATE replaces a sub-storage that already has the name, so an item saved again under its
// number leaves one object, not two.
constexpr DWORD itemStorageCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;

bool startsWithPlaceableKey(const std::wstring& path)
{
    CSFile file;
    std::uint32_t key = 0;
    if (failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)) ||
        failed(file.readExactly(&key, sizeof key)))
        return false;
    return key == placeableMetafileKey;
}

EnhancedMetafileHandle readPlaceableMetafile(const std::wstring& path)
{
    CSFile file;
    if (failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone)))
        return {};
    std::vector<std::byte> bytes(file.getLength());
    if (failed(file.readExactly(bytes.data(), bytes.size())))
        return {};
    return placeableMetafileToEnhanced(bytes);
}

} // namespace

Status CSOleItem::createFromPictureFile(const std::wstring& path)
{
    const auto madeOrFull = [](bool made) { return made ? Status::ok : Status::memoryFull; };
    // The order of the tries matters. GetMetaFileW does not accept a file with a placeable header,
    // so such a file is known by its key and converted separately. If the conversion fails, the
    // file goes on to the picture decoder, whose status then becomes the answer.
    if (EnhancedMetafileHandle metafile(GetEnhMetaFileW(path.c_str())); metafile)
        return madeOrFull(createFromEnhMetaFile(std::move(metafile)));
    if (MetafileHandle metafile(GetMetaFileW(path.c_str())); metafile)
        return madeOrFull(createFromMetaFile(std::move(metafile)));
    if (startsWithPlaceableKey(path)) {
        if (EnhancedMetafileHandle metafile = readPlaceableMetafile(path))
            return madeOrFull(createFromEnhMetaFile(std::move(metafile)));
    }

    CSGlobalMemory dib;
    const Status status = dib.decodePictureFile(path);
    if (status == Status::ok)
        return madeOrFull(createFromDIB(dib));
    if (status == Status::memoryFull)
        return status;
    return reportError(status);
}

bool CSOleItem::createFromEnhMetaFile(EnhancedMetafileHandle metafile)
{
    if (!metafile)
        return false;
    // The data object owns the metafile, and goes with its last reference.
    const ComPtr<PictureDataObject> data = makeComObject<PictureDataObject>(std::move(metafile));
    return createStaticFromData(*data, OLERENDER_DRAW);
}

bool CSOleItem::createFromMetaFile(MetafileHandle metafile)
{
    if (!metafile)
        return false;
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!recorder)
        return false;
    PlayMetaFile(recorder, metafile.get());
    metafile.reset();
    // Closing ends the recording and gives the handle of the finished metafile. A null handle is
    // refused by createFromEnhMetaFile.
    EnhancedMetafileHandle converted(CloseEnhMetaFile(recorder));
    return createFromEnhMetaFile(std::move(converted));
}

GlobalMemory CSOleItem::packedBitmap(TwipsSize size) const
{
    constexpr int screenDotsPerInch = 96;
    constexpr int twipsPerInch = 1440;
    // The object's own bitmap is returned as it is, whatever size was asked for; the size matters
    // only for the drawing below.
    if (GlobalMemory dib = getGlobalData(CF_DIB))
        return dib;
    // An inch is 1440 twips or 96 pixels, so 2880 by 720 twips are drawn at 192 by 48 pixels.
    const SIZE pixels{MulDiv(size.width, screenDotsPerInch, twipsPerInch),
                      MulDiv(size.height, screenDotsPerInch, twipsPerInch)};
    return drawPackedBitmap(pixels, screenDotsPerInch, [&](HDC dc, const RECT& rect) {
        return SUCCEEDED(drawPresentation(dc, rect, getDrawAspect()));
    });
}

bool CSOleItem::createFromDIB(CSGlobalMemory& dib)
{
    // The holder is empty from here on, even if no item can be made from its bitmap.
    GlobalMemory block = dib.detach();
    if (!block)
        return false;
    const ComPtr<PictureDataObject> data = makeComObject<PictureDataObject>(std::move(block));
    return createStaticFromData(*data, OLERENDER_DRAW);
}

bool CSOleItem::createFromStorage(IStorage& source)
{
    // The item loads from its own copy, so that later saves do not write into the source. A failed
    // copy records its error here, while the result of the load goes through finishCreate, good or
    // bad.
    HRESULT result = createItemStorage();
    if (SUCCEEDED(result))
        result = source.CopyTo(0, nullptr, nullptr, getStorage());
    if (FAILED(result)) {
        setLastError(result);
        return false;
    }
    ComPtr<IUnknown> loaded;
    setStorage(ComPtr<IStorage>(getStorage())); // reads a static picture before OLE holds its stream
    result = OleLoad(getStorage(), IID_IUnknown, getClientSite(), loaded.putVoid());
    if (SUCCEEDED(result))
        result = attachLoadedObject(*loaded);
    return finishCreate(result);
}

bool CSOleItem::draw(HDC dc, const RECT& rect, DWORD aspect)
{
    if (m_isDrawing)
        return true;
    m_isDrawing = true;
    bool drawn = false;
    {
        const StretchModeScope stretching(dc, {rect.left, rect.top}, StretchModeScope::trueColourDepth);
        // Nothing may leave this block by exception: the flag would stay set, and each later call
        // would answer true without drawing.
        try {
            drawn = SUCCEEDED(drawPresentation(dc, rect, aspect));
        } catch (...) {
            drawn = false;
        }
    }
    m_isDrawing = false;
    return drawn;
}

bool CSOleItem::reportFailure(HRESULT code)
{
    wchar_t* text = nullptr;
    // Inserts are ignored because no arguments are passed for them. The system allocates the
    // buffer, which is why the text is copied and then given back with LocalFree.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text)
        return false;
    const std::wstring message(text, length);
    LocalFree(text);
    showMessageBox(nullptr, message, {}, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool CSOleItem::getLinkSourceName(std::wstring& name) const
{
    const ComPtr<IOleLink> link = getLink();
    if (!link)
        return false;
    wchar_t* source = nullptr;
    if (FAILED(link->GetSourceDisplayName(&source)) || !source)
        return false;
    name = source;
    // GetSourceDisplayName leaves the string to its caller, to be freed with the COM task
    // allocator.
    CoTaskMemFree(source);
    return true;
}

bool CSOleItem::updateLink()
{
    HRESULT result = update();
    // OLE_E_CLASSDIFF is the one failure worth a second try: the source now has another class than
    // the link recorded. Binding with OLELINKBIND_EVENIFCLASSDIFF accepts the new class. The
    // result of the binding is not looked at, since the second update decides the outcome, and the
    // link is unbound again whichever way that went.
    if (result == OLE_E_CLASSDIFF) {
        if (const ComPtr<IOleLink> link = getLink()) {
            link->BindToSource(OLELINKBIND_EVENIFCLASSDIFF, nullptr);
            result = update();
            link->UnbindSource();
        }
    }
    if (FAILED(result))
        setLastError(result);
    return SUCCEEDED(result);
}

bool CSOleItem::doVerb(LONG verb, HWND view, MSG* message)
{
    HRESULT result = activate(verb, view, message);
    // The same repair as in updateLink, except that the link stays bound afterwards. If it cannot
    // be bound, the result is still OLE_E_CLASSDIFF, and that is what the user is told.
    if (result == OLE_E_CLASSDIFF) {
        const ComPtr<IOleLink> link = getLink();
        if (link && SUCCEEDED(link->BindToSource(OLELINKBIND_EVENIFCLASSDIFF, nullptr)))
            result = activate(verb, view, message);
    }
    if (SUCCEEDED(result))
        return true;
    // The general text appears only when the system has none for the code, so a failure brings up
    // one message box, not two.
    if (!reportFailure(result))
        showMessageBox(nullptr, formatMessageText(PictureString::failedToLaunchServer), {}, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CSOleItem::onDeactivateUI(bool undoable)
{
    OleClientItem::onDeactivateUI(undoable);
    // The status bits are asked for the aspect that the item is drawn in, as an object may
    // register different ones for each aspect.
    if (getMiscStatus(getDrawAspect()) & OLEMISC_INSIDEOUT)
        static_cast<void>(activate(OLEIVERB_HIDE, nullptr, nullptr));
    else
        static_cast<void>(deactivate());
}

Status CSOleItem::writeRecords(CSRecordStream& stream)
{
    // For a kept object the flag that was read is written back, because hasAssignedMoniker would
    // answer for whatever the item shows in its place. The three values must stay in the order and
    // widths that readRecords expects.
    const bool monikerAssigned = m_keepsObject ? m_monikerWasAssigned : hasAssignedMoniker();
    RETURN_IF_ERROR(stream.writeLong(getItemNumber()));
    RETURN_IF_ERROR(stream.writeWord(monikerAssigned ? 1 : 0));
    RETURN_IF_ERROR(stream.writeLong(getDrawAspect()));
    return m_keepsObject ? saveKeptObject() : saveObject();
}

Status CSOleItem::targetStorage(ComPtr<IStorage>& target)
{
    target = nullptr;
    IStorage* root = getContainer().getItemRootStorage();
    if (!root)
        return Status::notSupported;
    // Success with a null target tells saveObject to use the storage that the item already has. A
    // storage in memory does not qualify, since the object would then never reach the file.
    if (getContainer().isSavingIntoLoadStorage() && getStorage() && !isStorageInMemory())
        return Status::ok;
    const HRESULT result = root->CreateStorage(getItemName().c_str(), itemStorageCreateMode, 0, 0, target.put());
    return FAILED(result) ? hresultToStatus(result) : Status::ok;
}

Status CSOleItem::saveObject()
{
    if (!getObject())
        return Status::notSupported;
    ComPtr<IStorage> created;
    RETURN_IF_ERROR(targetStorage(created));
    // The pointer is taken before the move below empties `created`.
    IStorage* target = created ? created.get() : getStorage();
    if (created) {
        setNeedsCommit(true);
        setNewStorage(std::move(created));
    }
    HRESULT result = saveInto(*target, target == getStorage());
    if (result == S_FALSE)
        return Status::ok; // unchanged in the storage that it was loaded from
    if (FAILED(result))
        return hresultToStatus(result);
    setNeedsCommit(true);
    // Writes to a transacted storage reach its parent only through Commit. With STGC_ONLYIFCURRENT
    // it fails rather than overwrite changes that were committed through another opening.
    result = target->Commit(STGC_ONLYIFCURRENT);
    return FAILED(result) ? hresultToStatus(result) : Status::ok;
}

Status CSOleItem::saveKeptObject()
{
    // A kept object is never the item's own storage, which holds what the item shows instead.
    IStorage* root = getContainer().getItemRootStorage();
    if (!root)
        return Status::notSupported;
    // The object already lies unchanged in this root. Creating its sub-storage anew would aim at
    // the very storage that m_keptObject is open on.
    if (getContainer().isSavingIntoLoadStorage() && root == m_keptRoot.get())
        return Status::ok;
    ComPtr<IStorage> target;
    HRESULT result = root->CreateStorage(getItemName().c_str(), itemStorageCreateMode, 0, 0, target.put());
    if (SUCCEEDED(result))
        result = m_keptObject->CopyTo(0, nullptr, nullptr, target.get());
    if (SUCCEEDED(result))
        result = target->Commit(STGC_ONLYIFCURRENT);
    return FAILED(result) ? hresultToStatus(result) : Status::ok;
}

void CSOleItem::keepStoredObject()
{
    // The failed load may still hold the object's storage.
    release();
    releaseStorages();
    m_keptObject = nullptr;
    m_keptRoot = getContainer().getItemRootStorage();
    // Exclusive sharing makes this fail while the sub-storage is still open elsewhere, so the
    // item's own object and storages have to be released first.
    if (m_keptRoot)
        m_keptRoot->OpenStorage(getItemName().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                                nullptr, 0, m_keptObject.put());
    // Without a stored object there is nothing to lose, and the item saves what it shows.
    m_keepsObject = m_keptObject != nullptr;
}

Status CSOleItem::readRecords(CSRecordStream& stream)
{
    // The values are collected before any is taken over, so a record that breaks off leaves the
    // item as it was.
    OleItemIdentity identity;
    RETURN_IF_ERROR(stream.readLong(identity.number));
    RETURN_IF_ERROR(stream.readWord(identity.monikerAssigned));
    RETURN_IF_ERROR(stream.readLong(identity.aspect));
    return loadIdentified(identity);
}

Status CSOleItem::loadIdentified(const OleItemIdentity& identity)
{
    const auto [number, monikerAssigned, aspect] = identity;
    // The number comes before loadObject because the item's name, under which the sub-storage is
    // looked up, contains it. The flag is stored this early so that it is still there to write
    // back if the load fails.
    setItemNumber(number);
    setDrawAspect(aspect);
    m_monikerWasAssigned = monikerAssigned != 0;
    // Taken before loading: an object that cannot be loaded is still stored under this number, and kept there.
    getContainer().noteItemNumber(number);

    RETURN_IF_ERROR(loadObject());
    if (!finishCreate(S_OK))
        return Status::notSupported;
    // A moniker that cannot be assigned does not fail the load.
    if (monikerAssigned != 0)
        static_cast<void>(assignMoniker());
    return Status::ok;
}

Status CSOleItem::loadObject()
{
    IStorage* root = getContainer().getItemRootStorage();
    if (!root)
        return Status::notSupported;
    ComPtr<IStorage> storage;
    HRESULT result = root->OpenStorage(getItemName().c_str(), nullptr, itemStorageOpenMode, nullptr, 0, storage.put());
    if (FAILED(result))
        return hresultToStatus(result);
    // This must precede OleLoad: it also reads a static picture, and the outcome is checked next.
    setStorage(std::move(storage));
    // A static picture that cannot be read is OLE data that cannot be loaded, whatever OLE makes of it.
    if (FAILED(getStaticPictureResult()))
        return hresultToStatus(getStaticPictureResult());
    ComPtr<IUnknown> loaded;
    result = OleLoad(getStorage(), IID_IUnknown, getClientSite(), loaded.putVoid());
    // A success code without an object counts as a failure, as there would be nothing to attach.
    if (FAILED(result) || !loaded)
        return hresultToStatus(FAILED(result) ? result : E_UNEXPECTED);
    result = attachLoadedObject(*loaded);
    return FAILED(result) ? hresultToStatus(result) : Status::ok;
}

// m_keepsObject stays set while the kept storages are let go; it tells saveCompleted to open the
// object again in the new root.
HRESULT CSOleItem::handsOffStorage()
{
    // A kept object comes back from the new file in saveCompleted.
    m_keptObject = nullptr;
    m_keptRoot = nullptr;
    if (const ComPtr<IPersistStorage> persist =
            getObject() ? ComPtr<IOleObject>(getObject()).as<IPersistStorage>() : nullptr) {
        // The object has to give up its own references before the item drops its storages, or the
        // old file would stay open. If it refuses, the item's storages are left in place.
        const HRESULT result = persist->HandsOffStorage();
        if (FAILED(result))
            return result;
    }
    releaseStorages();
    return S_OK;
}

HRESULT CSOleItem::saveCompleted()
{
    IStorage* root = getContainer().getItemRootStorage();
    if (!root)
        return E_UNEXPECTED;
    if (m_keepsObject) {
        keepStoredObject();
        if (!m_keptObject)
            return STG_E_FILENOTFOUND;
    }
    if (isStorageInMemory())
        return S_OK; // what the item shows instead of a kept object stays in memory
    ComPtr<IStorage> storage;
    HRESULT result = root->OpenStorage(getItemName().c_str(), nullptr, itemStorageOpenMode, nullptr, 0, storage.put());
    if (FAILED(result))
        return result;
    // Passed without a move, because the same storage goes to the object below. SaveCompleted ends
    // the state that HandsOffStorage began, in which the object has no storage to work with.
    setStorage(storage);
    const ComPtr<IPersistStorage> persist =
        getObject() ? ComPtr<IOleObject>(getObject()).as<IPersistStorage>() : nullptr;
    return persist ? persist->SaveCompleted(storage.get()) : S_OK;
}

void CSOleItem::forgetStaticConnection()
{
    if (getType() == OleItemType::staticPicture)
        forgetAdviseConnection();
}

} // namespace zentyr
