// CSOleItem is the program's OLE client item: the framework's item with a guard against drawing itself from inside
// its own drawing, static items made from picture files and pictures in memory, repairs of links whose source changed
// class, and the item's stored form. The OLE objects of reports (RDOleItem) and imported pictures go through it.
//
// Stored form: the owner's record holds, big-endian, the item number (32 bits), whether a moniker had been assigned
// (16 bits, 1 or 0) and the draw aspect (32 bits). The OLE object itself is saved with OleSave into the sub-storage
// "Embedding <number>" of the document's root storage. The archive form of older report files holds the same three
// values, each little-endian in the same widths, after the item's class (see RDOleObject's archive form).
//
// Owned by whoever made it (a report's OLE object); used on its document's thread only.
#pragma once

#include "framework/OleClientItem.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <string>

namespace zentyr {

class CSGlobalMemory;
class CSRecordStream;

/// The values of the item's stored form, in their order.
struct OleItemIdentity
{
    std::uint32_t number = 0;
    std::uint16_t monikerAssigned = 0;
    std::uint32_t aspect = DVASPECT_CONTENT;
};

class CSOleItem : public OleClientItem
{
public:
    explicit CSOleItem(OleItemContainer& container) : OleClientItem(container) {}

    // Static items

    /// An enhanced metafile, a Windows metafile, a placeable metafile, or a PNG, JPEG, TIFF or BMP picture. A picture
    /// that cannot be decoded gives its decoder's status, which also becomes the current error.
    Status createFromPictureFile(const std::wstring& path);
    /// Takes the metafile over, whether or not the item is made.
    bool createFromEnhMetaFile(EnhancedMetafileHandle metafile);
    /// Played into an enhanced metafile first; the Windows metafile is deleted.
    bool createFromMetaFile(MetafileHandle metafile);
    /// Takes the holder's bitmap.
    bool createFromDIB(CSGlobalMemory& dib);
    /// Copies a stored object into a storage of the item's own and loads it.
    bool createFromStorage(IStorage& source);

    /// The item's picture as a packed bitmap: the object's own bitmap data, or else its presentation drawn on white at
    /// `size` at the screen's resolution. Empty when it has neither.
    GlobalMemory packedBitmap(TwipsSize size) const;

    /// Draws nothing, and answers true, when called again while the item is drawing (an object that calls back into
    /// its container).
    bool draw(HDC dc, const RECT& rect, DWORD aspect);

    // Links

    /// Only for a linked item.
    bool getLinkSourceName(std::wstring& name) const;
    /// Rebinds a link whose source changed class, and updates it again. A failure becomes the last error.
    virtual bool updateLink();
    /// Set when the link's source could not be reached the last time it was updated.
    bool isLinkUnavailable() const { return m_linkUnavailable; }
    void setLinkUnavailable(bool unavailable) { m_linkUnavailable = unavailable; }
    /// Shows the user the system's text for an OLE failure; false when there is none.
    static bool reportFailure(HRESULT code);

    // Activation

    /// False when the server cannot be started, after telling the user "Failed to launch server application.".
    bool doVerb(LONG verb, HWND view, MSG* message) override;
    /// An inside-out object is hidden, any other deactivated.
    void onDeactivateUI(bool undoable) override;

    // Stored form

    virtual Status writeRecords(CSRecordStream& stream);
    /// Reads the values and loads the object, inside the owner's record.
    Status readRecords(CSRecordStream& stream);
    /// Takes the values of a stored form, record or archive, and loads the object from its sub-storage.
    Status loadIdentified(const OleItemIdentity& identity);
    /// Bracket the replacement of the document's file: the object lets go of its storage, then takes the item's
    /// sub-storage of the new root storage.
    HRESULT handsOffStorage();
    HRESULT saveCompleted();
    /// A static item keeps no advise connection.
    void forgetStaticConnection();

    /// After a failed readRecords: keeps the stored object as it is, so that saving writes it back unchanged, with
    /// the number, moniker flag and aspect that were read. The item itself may then show something else.
    void keepStoredObject();
    bool keepsStoredObject() const { return m_keepsObject; }

private:
    Status saveObject();
    Status saveKeptObject();
    Status loadObject();
    /// Where the object goes when the document is saved; null when it is already there.
    Status targetStorage(ComPtr<IStorage>& target);

    bool m_isDrawing = false;
    bool m_monikerWasAssigned = false;
    bool m_keepsObject = false;
    bool m_linkUnavailable = false;
    ComPtr<IStorage> m_keptObject;
    ComPtr<IStorage> m_keptRoot; ///< The root storage that the kept object was read from.
};

} // namespace zentyr
