// The base of the pictures on a page: OLE objects, BLOB-field pictures, charts and maps. Besides the formatted report
// object it answers what the export modules ask of a picture: its crops and scales, its natural size, its bitmap,
// whether it is a metafile, and whether a writer wants it as a metafile, as a bitmap or both. An object of this class
// alone is a BLOB field that holds no picture, and draws nothing.
//
// Page record 62 { the common part; string tool tip; string hyperlink target; the hyperlink record }.
#pragma once

#include "pages/pagefile/EpfOptions.h"
#include "pages/pagefile/EpfPagePicture.h"
#include "framework/Handles.h"
#include "model/objects/picture/CSPictureCropping.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "support/streams/CSRecordStream.h"

#include <optional>

namespace zentyr {

class PFFormattedGraphicObject : public PFFormattedReportObject, public EpfPagePicture
{
    DECLARE_CLASS(PFFormattedGraphicObject, PFFormattedReportObject)

public:
    /// The mode of drawContent that asks for drawing through a bitmap.
    static constexpr int drawsThroughBitmap = 1;

    PFFormattedGraphicObject(const RDReportObject& object, PFFormattedSection* section);
    PFFormattedGraphicObject(const PFFormattedGraphicObject& other) = default;

    /// The report object's crops and scales.
    virtual CSPictureCropping getCropRecord() const;
    virtual bool isGraphic() const { return true; }
    /// Asked of the report object.
    bool naturalSize(TwipsSize& size) const override;
    /// "Not supported." when there is no picture.
    Status getDeviceIndependentBitmap(GlobalMemory& dib) const override;
    /// The writer's mode for encapsulationOptionId, or "both" when it has none (EpfEncapsulation): bitmaps only,
    /// metafiles only, a bitmap always and a metafile too for a metafile picture, or the picture's own form.
    bool wantsBitmap(const EpfPageWriter& writer) const override;
    bool wantsMetafile(const EpfPageWriter& writer) const override;
    virtual bool isMetafile() const { return false; }
    /// Pictures and OLE objects: 6; BLOB-field pictures: 7.
    virtual std::uint16_t encapsulationOptionId() const;
    /// Plays the picture into the device rectangle; the base draws nothing.
    virtual Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const;
    /// Where the whole picture lies for a frame whose top-left corner is `corner`: at its scales, its left and top
    /// crops before the corner, and raised by what earlier pages printed of it. With `flag` set, at its natural size.
    /// The base holds no picture, and answers an empty rectangle.
    virtual TwipsRect pictureRect(TwipsPoint corner, int flag) const;
    /// What this page's frame shows of the picture, drawn into the device rectangle of the frame: a page's part of a
    /// picture that runs over several pages, or a cropped one, is cut as on the page, not squeezed into the frame.
    Status drawShownPart(CSDrawContext& context, const RECT& deviceFrame) const override;
    /// Whether the frame shows the whole picture and only it, so that the picture's own bitmap stretched into the
    /// frame is what the page shows.
    bool showsWholePicture() const override;
    /// The report definition of the report object.
    const RDReportDefinition* pictureReport() const override;
    /// The object's size on this page.
    TwipsSize pictureFrame() const override { return {m_width, m_height}; }

    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

protected:
    EpfEncapsulation encapsulationMode(const EpfPageWriter& writer) const;
    /// Position and size of the design.
    void placeFromReportObject();
    /// A part printed on earlier pages is left out: the object starts below its top border, and is that much shorter.
    void startBelowPrintedPart(const PFFormatRequest& request);
    /// With Can Grow the object takes the cropped natural size at its scales; otherwise the scales fit the picture to
    /// the design size. The crops are clamped to the natural size first.
    void fitToNaturalSize(TwipsSize natural);

    TwipsRect targetRect(Twips dx, Twips dy) const;
    /// The whole picture at its scales, for a frame whose top-left corner is given, with the crops cut off.
    static TwipsRect scaledPictureRect(TwipsPoint corner, TwipsSize natural, const CSPictureCropping& cropping);
    /// drawPicture, or drawThroughBitmap, into `picture`, clipped to `clip`.
    Status drawClipped(CSDrawContext& context, const TwipsRect& clip, const TwipsRect& picture,
                       bool throughBitmap) const;
    /// Draws through a white bitmap of the device rectangle's size. A bitmap of 16,384,001 bits or more, which might
    /// not be made, is not tried: the picture is then drawn straight onto the target rather than left out.
    Status drawThroughBitmap(CSDrawContext& context, const RECT& deviceRect) const;
    /// Records 64 and 69: the common part, the picture entry, the texts, the word that record 69 adds, the hyperlink.
    Status writePictureRecord(EpfPageWriter& writer, const RecordType& record, Twips dx, Twips dy,
                              std::optional<std::uint16_t> holdsPicture) const;

    /// The crops and scales that this object is drawn with.
    CSPictureCropping m_cropping;
};

} // namespace zentyr
