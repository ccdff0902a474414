// RDOleItem holds the OLE data of a report's OLE object: the program's OLE item, tied back to the report object that
// owns it, so that a change made by the object's server resizes it. It also stands in for OLE data that cannot be
// loaded: the item then shows a blank static picture, the user is told once, and the report opens; the stored data
// itself is kept and written back when the report is saved.
//
// Stored form: record 189 (version 0x0700) holding the OLE item's own record; in the archive form of older files, the
// item's values alone (ArchivedOleItem).
//
// The report's OLE object owns its item; the item refers to that object without owning it.
#pragma once

#include "support/pictures/CSOleItem.h"

#include <memory>

namespace zentyr {

class CSArchive;

/// What the item tells its report object (RDOleObject) of the object's changes.
class OleItemOwner
{
public:
    /// The new aspect, or -1 for the item's own.
    virtual void onItemChanged(int aspect) = 0;

protected:
    ~OleItemOwner() = default;
};

class RDOleItem final : public CSOleItem
{
public:
    /// An item of a document attaches itself to it, which then brackets the replacement of its file for the item.
    explicit RDOleItem(OleItemContainer& container);
    ~RDOleItem() override;

    OleItemOwner* getOwner() const { return m_owner; }
    /// Attaches the owner when none is attached; with one attached, detaches it and ignores the argument. The owner
    /// attaches itself once after making the item, and detaches it with null before destroying it.
    void setOwner(OleItemOwner* owner);

    /// Tells the owner of a change, of the state or of the aspect; nothing else reaches it.
    void onChange(OleNotification notification, DWORD parameter) override;

    Status writeRecords(CSRecordStream& stream) override;
    /// A new item for the container, read from record 189. An item whose own record cannot be read is the blank
    /// object; only a failure of the record itself fails, and leaves `item` null.
    static Status readNew(CSRecordStream& stream, OleItemContainer& container, std::unique_ptr<RDOleItem>& item);
    /// A new item for the container, of the values that an older file's archive gave (ArchivedOleItem). An object that
    /// cannot be loaded is the blank object, as in readNew; only a failed allocation fails.
    static Status loadArchived(const OleItemIdentity& identity, OleItemContainer& container,
                               std::unique_ptr<RDOleItem>& item);

    /// Makes the item a blank static picture and tells the user. The stored object is kept as it was and saved back
    /// unchanged, so that a report saved again does not lose it; the blank only stands in for it on the page.
    void replaceWithBlank();

private:
    static Status makeNew(OleItemContainer& container, std::unique_ptr<RDOleItem>& item);

    OleItemOwner* m_owner = nullptr;
};

} // namespace zentyr
