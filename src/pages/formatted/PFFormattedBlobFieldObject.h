// A BLOB field's picture on a page: the picture decoded from the record's value, cut and scaled as its report object
// says (a database picture object, or a field object whose field holds pictures, which shows all of it). A value
// without a picture is formatted as a plain PFFormattedGraphicObject instead.
//
// Page record 64 { the common part; compact short the writer's picture entry (32767 for none); string tool tip;
// string hyperlink target; the hyperlink record }.
#pragma once

#include "pages/formatted/PFFormattedGraphicObject.h"
#include "support/objects/RefPtr.h"

#include <memory>

namespace zentyr {

class CSPicture;
class DSFieldDataValue;

class PFFormattedBlobFieldObject final : public PFFormattedGraphicObject
{
    DECLARE_CLASS(PFFormattedBlobFieldObject, PFFormattedGraphicObject)

public:
    PFFormattedBlobFieldObject(const RDReportObject& object, PFFormattedSection* section,
                               RefPtr<DSFieldDataValue> value);
    PFFormattedBlobFieldObject(const PFFormattedBlobFieldObject& other) = default;

    /// A PFFormattedBlobFieldObject when the value holds a picture, else a plain graphic object.
    static std::unique_ptr<PFFormattedReportObject> createFormattedBlobObject(const RDReportObject& object,
                                                                              PFFormattedSection* section,
                                                                              RefPtr<DSFieldDataValue> value);

    CSPictureCropping getCropRecord() const override { return m_cropping; }
    bool naturalSize(TwipsSize& size) const override;
    Status getDeviceIndependentBitmap(GlobalMemory& dib) const override;
    bool isMetafile() const override;
    std::uint16_t encapsulationOptionId() const override;
    Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const override;
    TwipsRect pictureRect(TwipsPoint corner, int flag) const override;

    bool isVisible() const override;
    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

private:
    RefPtr<DSFieldDataValue> m_value;
    std::shared_ptr<const CSPicture> m_picture;
};

} // namespace zentyr
