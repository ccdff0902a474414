// A frame that shows a picture cut and scaled (CSPictureCropping). It is the base of the BLOB-field and OLE objects
// and of the charts and maps; an object of this class alone shows nothing.
//
// Stored form: record 174 { the report object's record 158; long graphicValue }, inside the record of the derived
// class, and among the part records the cropping record 9 { compact rectangle of the crops; long scaleX; long scaleY;
// the four crops again as longs, which, unlike the compact rectangle, may be negative }.
#pragma once

#include "framework/Handles.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/CSPictureCropping.h"

namespace zentyr {

class RDGraphicObject : public RDReportObject
{
    DECLARE_PERSISTENT_CLASS(RDGraphicObject, RDReportObject)

public:
    RDGraphicObject() = default;
    /// The new object's border has no drop shadow.
    explicit RDGraphicObject(RDSection* section);

    const CSPictureCropping& getCropping() const { return m_cropping; }
    /// Resizes the frame to the cropped and scaled natural size, and tells the views when that changes it.
    Status setCropAndScaling(const CSPictureCropping& cropping);
    /// The same with a frame of the size given, which the crops and scales need not make exactly: a resize fits the
    /// scales to a frame only to the nearest thousandth, and an undo gives the frame back as it was.
    Status setCropAndScaling(const CSPictureCropping& cropping, TwipsSize frame);
    /// Crops and scales that a resize fitted anew go back as they were; the frame stays.
    void putBackCropping(const CSPictureCropping& cropping) { m_cropping = cropping; }
    /// For undoable picture actions and imports: the natural size, the four crops (the scales stay) and the frame.
    void setPictureGeometry(TwipsSize naturalSize, const TwipsRect& crops, const TwipsRect& rect);
    /// Tells the proxy that the four croppings and the two scalings changed.
    virtual void notifyCroppingChanged();
    /// Only a BLOB-field object keeps it.
    virtual void setNaturalSize(TwipsSize /*size*/) {}
    /// The picture that a kind makes by itself, without a record's value or another module, as a packed
    /// device-independent bitmap in new movable global memory: what a record export is given for a kind of picture
    /// that the export has no way of its own to draw. Empty when the object has none.
    virtual GlobalMemory ownPicture() const { return {}; }

    /// With a natural size the crops are clamped to it and the scales recomputed for the new size.
    void setSize(TwipsSize size) override;
    const ObjectKindRow& kind() const override;
    Status writePageRecord(CSRecordStream& stream) override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    HRESULT applyRepositoryObject(IUnknown* metadata, bool isNewObject) override;
    HRESULT fillRepositoryObject(IUnknown* metadata) const override;

protected:
    Status writePartRecords(CSRecordStream& stream) const override;
    Status readPartRecords(CSRecordStream& stream, RDSection& section) override;

    /// The natural size, or the one derived from the frame when the object knows none.
    TwipsSize naturalSizeOrFromFrame() const;
    /// The rectangle of the whole picture at its scale for a frame whose crops are cut off.
    TwipsRect pictureRect(const TwipsRect& frame) const;
    CSPictureCropping& cropping() { return m_cropping; }
    /// The archive form of the crops and scales, after its version word.
    Status loadCropping(CSArchive& archive);
    Status storeCropping(CSArchive& archive) const;

private:
    CSPictureCropping m_cropping;
    std::uint32_t m_graphicValue = 0;
};

} // namespace zentyr
