// An OLE object on a page. It draws the run-time picture that a host gave for the record when there is one, else the
// OLE item's presentation, cut and scaled as its report object says.
//
// Page record 69 { the common part; compact short the writer's picture entry (32767 for none); string tool tip;
// string hyperlink target; word 1 when a run-time picture or item is held, else 0; the hyperlink record }.
#pragma once

#include "framework/ComPtr.h"
#include "pages/formatted/PFFormattedGraphicObject.h"

#include <ocidl.h>

#include <memory>
#include <optional>

namespace zentyr {

class CSOleItem;
class RDOleItem;
class RDOleObject;

class PFFormattedOleObject final : public PFFormattedGraphicObject
{
    DECLARE_CLASS(PFFormattedOleObject, PFFormattedGraphicObject)

public:
    PFFormattedOleObject(const RDOleObject& object, PFFormattedSection* section);
    PFFormattedOleObject(const PFFormattedOleObject& other) = default;

    CSPictureCropping getCropRecord() const override;
    bool naturalSize(TwipsSize& size) const override;
    Status getDeviceIndependentBitmap(GlobalMemory& dib) const override;
    bool isMetafile() const override;
    Status drawPicture(CSDrawContext& context, const RECT& deviceRect) const override;
    TwipsRect pictureRect(TwipsPoint corner, int flag) const override;

    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    std::unique_ptr<PFFormattedReportObject> clone() const override;

private:
    const RDOleObject& oleObject() const;
    /// The run-time item when a host gave one for the record, else the design's.
    const CSOleItem* shownItem() const;
    bool holdsRuntimePicture() const { return m_picture || m_item; }
    std::optional<TwipsSize> runtimeNaturalSize() const;
    /// The natural size of what is drawn; for a picture or item that knows none, the size that fills the frame.
    TwipsSize drawnNaturalSize() const;

    // What a host gave for the record, taken when the object is formatted.
    ComPtr<IPicture> m_picture;
    std::shared_ptr<RDOleItem> m_item;
    /// The frame that the object was formatted in: its report object's size as a host may have changed it for the
    /// record in the Format event, which the report object forgets once the section is formatted.
    TwipsSize m_frame;
};

} // namespace zentyr
