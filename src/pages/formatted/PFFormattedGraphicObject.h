// The base of the pictures on a page: OLE objects, BLOB-field pictures, charts and maps. Besides the formatted report
// object it answers what the export modules ask of a picture: its crops and scales, its natural size, its bitmap,
// whether it is a metafile, and whether a writer wants it as a metafile, as a bitmap or both. An object of this class
// alone is a BLOB field that holds no picture, and draws nothing.
//
// Page record 62 { the common part; string tool tip; string hyperlink target; the hyperlink record }.
#pragma once

#include "framework/Handles.h"
#include "model/objects/picture/CSPictureCropping.h"
#include "pages/formatted/PFFormattedReportObject.h"

namespace zentyr {

class PFFormattedGraphicObject : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedGraphicObject, PFFormattedReportObject)

public:
    PFFormattedGraphicObject(const RDReportObject& object, PFFormattedSection* section);
    PFFormattedGraphicObject(const PFFormattedGraphicObject& other) = default;

    /// The report object's crops and scales.
    virtual CSPictureCropping getCropRecord() const;
    virtual bool isGraphic() const { return true; }
    /// Asked of the report object.
    virtual bool naturalSize(TwipsSize& size) const;
    /// "Not supported." when there is no picture.
    virtual Status getDeviceIndependentBitmap(GlobalMemory& dib) const;
    /// The writer's mode for encapsulationOptionId, or "both" when it has none: see the export's encapsulation modes.
    bool wantsBitmap(const EpfPageWriter& writer) const;
    bool wantsMetafile(const EpfPageWriter& writer) const;
    virtual bool isMetafile() const { return false; }
    /// Pictures and OLE objects: 6; BLOB-field pictures: 7.
    virtual std::uint16_t encapsulationOptionId() const;
    /// Plays the picture into the device rectangle; the base draws nothing.
    virtual Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const;

    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

protected:
    /// Draws through a white bitmap of the device rectangle's size; a bitmap of 16,384,001 bits or more is refused
    /// with "Not supported." rather than left out silently.
    Status drawThroughBitmap(CSDrawContext& context, const RECT& deviceRect) const;
    /// The crops and scales that this object is drawn with.
    CSPictureCropping m_cropping;
};

} // namespace zentyr
