// OleClientItem is the container's side of one OLE object in a document: the object's storage, its client site and
// advise sink, its type (a link, an embedded document or a static picture) and the aspect it is drawn with. The
// document owns its items; each item owns its object, its storage and its site.
//
// An item lives in a sub-storage of the document's root storage named after its number ("Embedding 7"). The
// document hands out the numbers and says where the items are saved, through OleItemContainer.
//
// A static item keeps the picture it shows as bytes of its own (an enhanced metafile or a packed bitmap) and draws
// them itself, rather than through the object's view: Wine's data cache does not bring a saved presentation back, so
// a static object loaded from a file would draw nothing there. The bytes are those of the storage's "CONTENTS" stream,
// the standard place of a static object's picture, which Windows reads as well.
//
// Errors are HRESULTs; nothing here throws but std::bad_alloc. One thread only: that of the document.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Handles.h"

#include <ole2.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

enum class OleItemType : std::uint16_t {
    empty = 0,
    link = 1,
    embedded = 2,
    staticPicture = 3,
};

enum class OleItemState { empty, loaded, open, active, activeUI };

/// The framework's change notifications, in the numbers that the stored forms and the callers use.
enum class OleNotification : std::uint32_t {
    changed = 0,
    saved = 1,
    closed = 2,
    renamed = 3,
    changedState = 4,
    changedAspect = 5,
};

/// The static picture's format: what the "CONTENTS" stream of its storage holds.
enum class OleStaticFormat { none, enhancedMetafile, dib };

/// What a document gives its items.
class OleItemContainer
{
public:
    /// Where the items' sub-storages live; null while the document has no storage.
    virtual IStorage* getItemRootStorage() = 0;
    /// Whether the document is being saved into the storage it was loaded from (an item that has not changed then
    /// writes nothing).
    virtual bool isSavingIntoLoadStorage() const = 0;
    /// A number that no other item of the document has.
    virtual std::uint32_t takeItemNumber() = 0;
    /// Makes the next number greater than `number`.
    virtual void noteItemNumber(std::uint32_t number) = 0;

protected:
    ~OleItemContainer() = default;
};

class OleClientItem
{
public:
    explicit OleClientItem(OleItemContainer& container);
    OleClientItem(const OleClientItem&) = delete;
    OleClientItem& operator=(const OleClientItem&) = delete;
    /// Closes the object without saving it.
    virtual ~OleClientItem();

    OleItemContainer& getContainer() const { return m_container; }
    OleItemType getType() const { return m_type; }
    OleItemState getState() const { return m_state; }
    std::uint32_t getItemNumber() const { return m_itemNumber; }
    void setItemNumber(std::uint32_t number) { m_itemNumber = number; }
    /// "Embedding " and the item number in decimal.
    std::wstring getItemName() const { return itemNameOf(m_itemNumber); }
    /// The name of the sub-storage of the item of that number.
    static std::wstring itemNameOf(std::uint32_t number);

    /// The aspect that stands for the item's own draw aspect, where one is asked for.
    static constexpr DWORD ownAspect = static_cast<DWORD>(-1);
    DWORD getDrawAspect() const { return m_drawAspect; }
    void setDrawAspect(DWORD aspect) { m_drawAspect = aspect; }

    IOleObject* getObject() const { return m_object.get(); }
    IStorage* getStorage() const { return m_storage.get(); }
    IOleClientSite* getClientSite() const;
    HRESULT getLastError() const { return m_lastError; }
    void setLastError(HRESULT error) { m_lastError = error; }

    // Creation. Each takes a new item number and makes the item's storage first; false leaves the item empty, with
    // the cause as the last error.

    /// OLE's "Embedded Object": a copy of an object's storage, for another document to load.
    static CLIPFORMAT embeddedObjectFormat();
    /// An embedded item, or a static one from data that holds only a picture.
    static bool canCreateFromData(IDataObject& data);
    static bool canCreateLinkFromData(IDataObject& data);
    bool createFromData(IDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0);
    bool createLinkFromData(IDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0);
    /// The object that the file holds, of the class that the file's type names.
    bool createFromFile(const std::wstring& path, OLERENDER render = OLERENDER_DRAW);
    /// The data must offer an enhanced metafile, a metafile picture or a packed bitmap in global memory.
    bool createStaticFromData(IDataObject& data, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT format = 0);
    /// Makes the item's own storage under the next item number, for a creation that fills it in. With
    /// setCreatesInMemory, or while the document has no storage, the storage is in memory until a save writes it.
    HRESULT createItemStorage();
    /// The next creation keeps the item's number and makes its storage in memory.
    void setCreatesInMemory(bool inMemory) { m_createsInMemory = inMemory; }
    bool isStorageInMemory() const { return m_storageInMemory; }
    /// Completes a creation whose object is in place: sets the site, the advise sinks and the type. False when
    /// `result` is a failure, which becomes the last error, or when the object refuses the site.
    bool finishCreate(HRESULT result);
    /// Takes over a loaded object into the item (the item's storage is already set).
    HRESULT attachLoadedObject(IUnknown& loaded);
    /// The item's storage, for a loading that opened it. A static picture is read from it at once: once the object
    /// is loaded, its cache may hold the picture's stream open.
    void setStorage(ComPtr<IStorage> storage);
    /// What reading the picture of the storage's static object gave: S_OK, S_FALSE for an object of another class
    /// (drawn through its view), or the failure for a static picture that cannot be read.
    HRESULT getStaticPictureResult() const { return m_staticPictureResult; }

    // Presentation

    /// The object's extent for the aspect in HIMETRIC; false when it has none.
    bool getExtent(SIZE& extent, DWORD aspect) const;
    /// Draws the item's presentation, or the static picture, into the rectangle; ownAspect draws it as it is shown.
    HRESULT drawPresentation(HDC dc, const RECT& rect, DWORD aspect) const;
    OleStaticFormat getStaticFormat() const { return m_staticFormat; }
    /// The static picture's bytes in its format; empty for any other item.
    std::span<const std::byte> getStaticPicture() const { return m_staticPicture; }
    /// The item's data in a format, in global memory; empty when the object does not offer it.
    GlobalMemory getGlobalData(CLIPFORMAT format, DWORD aspect = DVASPECT_CONTENT) const;
    /// Gives the item an icon to show with DVASPECT_ICON (a CF_METAFILEPICT block), and draws it so.
    HRESULT setIconicMetafile(HGLOBAL metafilePicture);

    // Copying to another document

    /// Saves a copy of the object into `target` and commits it, as the format "Embedded Object" carries it; the
    /// object goes on with its own storage.
    HRESULT copyObjectTo(IStorage& target) const;
    /// The block of the format "Object Descriptor": the object's class, draw aspect, `size` and the `offset` of the
    /// point it is dragged by (both HIMETRIC), its OLEMISC flags, its full type name and `source`, the document that
    /// it comes from (empty for none). Empty without an object.
    std::vector<std::byte> objectDescriptor(SIZEL size, POINTL offset, const std::wstring& source) const;

    // Links

    /// Brings a link up to date with its source.
    HRESULT update();
    /// IOleLink of a linked item; null for any other.
    ComPtr<IOleLink> getLink() const;

    // Activation. The defaults are the framework's: any object may be activated, and deactivation of the user
    // interface deactivates the object.

    /// Runs the verb with the item's site.
    virtual HRESULT activate(LONG verb, HWND view, MSG* message);
    virtual bool doVerb(LONG verb, HWND view, MSG* message) { return SUCCEEDED(activate(verb, view, message)); }
    virtual bool canActivate() { return m_object != nullptr; }
    virtual void onActivate() { m_state = OleItemState::active; }
    virtual void onDeactivateUI(bool undoable);
    HRESULT deactivate();
    /// The object's OLEMISC flags for the aspect; 0 when it gives none.
    DWORD getMiscStatus(DWORD aspect) const;

    // Notifications from the object, through the site's advise sink.

    virtual void onChange(OleNotification notification, DWORD parameter);
    /// Whether the item's position may change; the framework allows it.
    virtual bool onChangeItemPosition(const RECT& /*position*/) { return true; }

    // Saving. The item's storage is committed after each save that wrote something.

    /// The object is saved into the storage; `sameAsLoad` is that of OleSave.
    HRESULT saveInto(IStorage& storage, bool sameAsLoad);
    /// The storage that a save into another storage made, committed together with the item.
    void setNewStorage(ComPtr<IStorage> storage) { m_newStorage = std::move(storage); }
    IStorage* getNewStorage() const { return m_newStorage.get(); }
    void releaseStorages();
    /// Ends the object's no-scribble state after the document's save: with `success` the object goes on with the new
    /// storage, if the save made one.
    HRESULT commitItem(bool success);
    bool needsCommit() const { return m_needsCommit; }
    void setNeedsCommit(bool needs) { m_needsCommit = needs; }
    /// Forgets the advise connection without unadvising (a static object has none worth keeping).
    void forgetAdviseConnection() { m_adviseConnection = 0; }
    DWORD getAdviseConnection() const { return m_adviseConnection; }

    /// Whether the site has given the object a moniker (relative to the document: "!Embedding 7").
    bool hasAssignedMoniker() const { return m_monikerAssigned; }
    /// Asks the site for the object's moniker, making one if need be, and tells the object.
    HRESULT assignMoniker();

    /// Closes the object and lets it go; the item is empty afterwards.
    void release(DWORD saveOption = OLECLOSE_NOSAVE);

private:
    class Site;

    using CreateFunction = HRESULT(WINAPI*)(IDataObject*, REFIID, DWORD, FORMATETC*, IOleClientSite*, IStorage*,
                                            void**);
    bool createWith(CreateFunction create, IDataObject& data, OLERENDER render, CLIPFORMAT format);
    bool createFromEmbeddedObject(IDataObject& data);
    HRESULT readStaticPicture();
    /// What the "CONTENTS" stream holds before the picture's bytes: a bitmap file's header, or a metafile's.
    std::vector<std::byte> staticPicturePrefix() const;
    HRESULT writeStaticPicture(IStorage& storage) const;
    HRESULT takeStaticPicture(IDataObject& data);

    OleItemContainer& m_container;
    ComPtr<Site> m_site;
    ComPtr<IOleObject> m_object;
    ComPtr<IStorage> m_storage;
    ComPtr<IStorage> m_newStorage;
    OleItemType m_type = OleItemType::empty;
    OleItemState m_state = OleItemState::empty;
    std::uint32_t m_itemNumber = 0;
    DWORD m_drawAspect = DVASPECT_CONTENT;
    DWORD m_adviseConnection = 0;
    DWORD m_oleAdviseConnection = 0;
    HRESULT m_lastError = S_OK;
    bool m_needsCommit = false;
    bool m_monikerAssigned = false;
    bool m_createsInMemory = false;
    bool m_storageInMemory = false;
    HRESULT m_staticPictureResult = S_FALSE;
    OleStaticFormat m_staticFormat = OleStaticFormat::none;
    std::vector<std::byte> m_staticPicture;
};

} // namespace zentyr
