/*
 * Formats an OLE object for one record, then draws it, hands out its bitmap and writes it to the
 * page file. format() copies the host's picture and item from the report object into members, and
 * the other methods read those copies, so it has to run before a host's picture can show. Where
 * both are held, the IPicture wins over the run-time item, and the design's item is used when
 * neither is there. Sizes in HIMETRIC are turned into twips before they reach the layout.
 */
#include "pages/formatted/PFFormattedOleObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/picture/RDOleObject.h"
#include "pages/generator/PageMessages.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/pictures/CSGlobalMemory.h"

namespace zentyr {
namespace {

constexpr RecordType olePictureRecord{69, EpfPageWriter::recordVersion, LengthWidth::word};

// Gives nothing when a call fails or a side is not positive, so that callers never scale by an
// empty extent.
std::optional<SIZE> himetricSizeOf(IPicture& picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (FAILED(picture.get_Width(&width)) || FAILED(picture.get_Height(&height)) || width <= 0 || height <= 0)
        return std::nullopt;
    return SIZE{width, height};
}

} // namespace

PFFormattedOleObject::PFFormattedOleObject(const RDOleObject& object, PFFormattedSection* section)
    : PFFormattedGraphicObject(object, section), m_frame(object.getSize())
{}

const RDOleObject& PFFormattedOleObject::oleObject() const
{
    return static_cast<const RDOleObject&>(getReportObject());
}

const CSOleItem* PFFormattedOleObject::shownItem() const
{
    return m_item ? m_item.get() : oleObject().getItem();
}

CSPictureCropping PFFormattedOleObject::getCropRecord() const
{
    return holdsRuntimePicture() ? m_cropping : PFFormattedGraphicObject::getCropRecord();
}

std::optional<TwipsSize> PFFormattedOleObject::runtimeNaturalSize() const
{
    // A held picture decides alone: when its extent can't be used the answer is nothing, and the
    // item is not asked instead.
    if (m_picture) {
        if (const std::optional<SIZE> extent = himetricSizeOf(*m_picture))
            return himetricToTwips(*extent);
        return std::nullopt;
    }
    SIZE extent{};
    if (m_item && m_item->getExtent(extent, m_item->getDrawAspect()) && extent.cx > 0 && extent.cy > 0)
        return himetricToTwips(extent);
    return std::nullopt;
}

bool PFFormattedOleObject::naturalSize(TwipsSize& size) const
{
    // A run-time picture gets an answer even when it knows no size of its own: the frame stands
    // in, so it is drawn filling the object.
    if (holdsRuntimePicture()) {
        size = runtimeNaturalSize().value_or(m_frame);
        return true;
    }
    return PFFormattedGraphicObject::naturalSize(size);
}

bool PFFormattedOleObject::isMetafile() const
{
    if (m_picture) {
        short type = PICTYPE_UNINITIALIZED;
        return SUCCEEDED(m_picture->get_Type(&type)) && (type == PICTYPE_METAFILE || type == PICTYPE_ENHMETAFILE);
    }
    const CSOleItem* item = shownItem();
    if (!item)
        return false;
    // An item with a static format is judged by that format alone. The metafile data are asked for
    // only when it has none.
    if (item->getStaticFormat() != OleStaticFormat::none)
        return item->getStaticFormat() == OleStaticFormat::enhancedMetafile;
    return item->getGlobalData(CF_METAFILEPICT) || item->getGlobalData(CF_ENHMETAFILE);
}

Status PFFormattedOleObject::getDeviceIndependentBitmap(GlobalMemory& dib) const
{
    // Cleared first, so that a caller holds no old bitmap after one of the failures below.
    dib.reset();
    if (m_picture)
        return Status::notImplemented;
    const CSOleItem* item = shownItem();
    if (!item)
        return Status::notSupported;
    CSGlobalMemory bitmap;
    if (!bitmap.attachDIB(item->packedBitmap(drawnNaturalSize())))
        return Status::notImplemented;
    dib = bitmap.detach();
    return Status::ok;
}

// Formatting

Status PFFormattedOleObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::placingObject, status);
    m_picture = ComPtr<IPicture>(oleObject().getRuntimePicture());
    m_item = oleObject().getRuntimeItem();
    placeFromReportObject();
    // Copied between placing and fitting: placing has set the width and height by now, and fitting
    // may change them. The frame must keep the size before fitting, since it replaces a missing
    // natural size later.
    m_frame = {m_width, m_height};
    if (holdsRuntimePicture())
        fitToNaturalSize(runtimeNaturalSize().value_or(m_frame));
    updateOuterRect();
    startBelowPrintedPart(request);
    updateOuterRect();
    return Status::ok;
}

// Drawing

Status PFFormattedOleObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    const HDC dc = context.outputDc();
    const SavedDcState state(dc);
    if (m_picture) {
        // The extent is also the source rectangle for Render. For a picture 1000 units high the
        // source starts at 999 and has the height -1000, which turns the upward picture
        // coordinates into the downward ones of the device; without that it would come out upside
        // down.
        const std::optional<SIZE> extent = himetricSizeOf(*m_picture);
        if (!extent)
            return Status::notSupported;
        // The picture's own coordinates run upwards.
        const HRESULT result =
            m_picture->Render(dc, deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left,
                              deviceRect.bottom - deviceRect.top, 0, extent->cy - 1, extent->cx, -extent->cy, nullptr);
        return SUCCEEDED(result) ? Status::ok : Status::notSupported;
    }
    const CSOleItem* item = shownItem();
    if (!item)
        return Status::notSupported;
    return SUCCEEDED(item->drawPresentation(dc, deviceRect, item->getDrawAspect())) ? Status::ok : Status::notSupported;
}

TwipsSize PFFormattedOleObject::drawnNaturalSize() const
{
    TwipsSize natural{};
    // A true answer is not enough, because the run-time branch of naturalSize() also returns true
    // for an empty frame.
    if (naturalSize(natural) && natural.width > 0 && natural.height > 0)
        return natural;
    return getCropRecord().naturalSizeFromFrame(m_frame);
}

TwipsRect PFFormattedOleObject::pictureRect(TwipsPoint corner, int flag) const
{
    // The design's item is cut and scaled as the report object says; a run-time picture as formatting fitted it.
    const CSPictureCropping cropping = getCropRecord();
    const TwipsSize natural = drawnNaturalSize();
    // What earlier pages have printed is moved above the corner: with 1000 twips printed and the
    // corner at 200 the picture starts at -800, and the clipping to the frame leaves the part that
    // is due here.
    const TwipsPoint top{corner.x, corner.y - getPrintedHeight()};
    // With a flag the picture keeps its natural size and is only shifted, so that its first
    // uncropped point falls on the corner: a left crop of 100 moves a corner at 500 to 400.
    if (flag != 0)
        return TwipsRect::at({top.x - cropping.cropLeft, top.y - cropping.cropTop}, natural);
    return scaledPictureRect(top, natural, cropping);
}

Status PFFormattedOleObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int /*extra*/)
{
    if (!isVisible())
        return Status::ok;
    const TwipsRect frame = targetRect(dx, dy);
    return drawClipped(context, frame, pictureRect(frame.topLeft(), flag), mode == drawsThroughBitmap);
}

// Page records

Status PFFormattedOleObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedGraphicObject::prepareForEpf(writer));
    if ((m_picture || shownItem()) && isVisible())
        writer.registerPicture(*this);
    return Status::ok;
}

Status PFFormattedOleObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    return writePictureRecord(writer, olePictureRecord, dx, dy, holdsRuntimePicture() ? 1 : 0);
}

std::unique_ptr<PFFormattedReportObject> PFFormattedOleObject::clone() const
{
    // The copy holds references to the same picture and item. When memory runs out the result is
    // null and no exception leaves, so callers have to check it.
    try {
        return std::make_unique<PFFormattedOleObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
