// A report's OLE object: an embedded document, a link, or a static picture (pictures inserted from files and taken
// from the repository are static items). Its RDOleItem keeps the OLE data; a change made by the object's server
// resizes the frame to the new extent. While its section is being formatted, a host may replace the picture or the
// item that is drawn for the current record.
//
// Stored form: record 175 { record 174; long oleValue }, the part records, the item's record 189, and the empty
// record 176.
#pragma once

#include "framework/ComPtr.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "model/objects/picture/RDOleItem.h"

#include <ocidl.h>

#include <memory>

namespace zentyr {

/// An OLE extent, in hundredths of a millimetre, in twips.
TwipsSize himetricToTwips(SIZE extent);

class RDOleObject final : public RDGraphicObject, public OleItemOwner
{
    DECLARE_PERSISTENT_CLASS(RDOleObject, RDGraphicObject)

public:
    RDOleObject() = default;
    /// Takes the item and becomes its owner; with a section the object gets a unique name.
    RDOleObject(RDSection* section, std::unique_ptr<RDOleItem> item);

    RDOleItem* getItem() const { return m_item.get(); }

    /// Told by the item when the server changes the object; -1 is the item's own aspect.
    void resizeToItemExtent(int aspect);
    void onItemChanged(int aspect) override { resizeToItemExtent(aspect); }

    // Run-time replacements, only while the section is being formatted (E_FAIL otherwise).

    HRESULT setRuntimePicture(IUnknown* picture);
    HRESULT setRuntimeItem(std::shared_ptr<RDOleItem> item);
    IPicture* getRuntimePicture() const { return m_runtimePicture.get(); }
    const std::shared_ptr<RDOleItem>& getRuntimeItem() const { return m_runtimeItem; }

    /// Whether an embedded item or a link can be made from the data.
    static bool canCreateFromData(IDataObject& data);
    /// Embedded if it can be, else a link, else a static picture.
    static Status createFromData(IDataObject& data, RDSection& section, std::unique_ptr<RDOleObject>& object);
    /// Record 175, read after its header has been peeked.
    static Status readOleObject(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object);

    /// The item's bitmap, written as one piece; "Not supported." when the item offers none.
    Status writeDibData(CSRecordStream& stream) const;
    /// Draws the item cropped and scaled into the frame.
    Status drawItem(CSDrawContext& context, const TwipsRect& frame) const;
    const ObjectKindRow& kind() const override;
    bool releaseResources() override;
    std::optional<TwipsSize> getNaturalSize() const override;
    bool hasObjectFormatText(std::wstring& text) const override;
    bool hasRuntimeOverrides() const override;
    void clearRuntimeOverrides() override;
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    Status copyToDataSource(DataObject& data, std::optional<POINT> dragPoint) const override;
    HRESULT applyRepositoryObject(IUnknown* metadata, bool isNewObject) override;
    HRESULT fillRepositoryObject(IUnknown* metadata) const override;
    HRESULT getRepositoryClassId(CLSID& classId) const override;

private:
    /// The item's own formats, as the framework's client items put them on the clipboard: a copy of the object
    /// ("Embedded Object") and its "Object Descriptor", with the design size and the drag point.
    void offerItem(DataObject& data, POINT dragPoint) const;

    std::unique_ptr<RDOleItem> m_item;
    ComPtr<IPicture> m_runtimePicture;
    std::shared_ptr<RDOleItem> m_runtimeItem;
    std::uint32_t m_oleValue = 0;
};

} // namespace zentyr
