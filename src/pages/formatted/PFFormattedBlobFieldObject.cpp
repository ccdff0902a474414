/*
 * Decodes a record's value into a picture once, at construction, and uses that picture for sizing,
 * drawing and page records. createFormattedBlobObject chooses this class by a test of the block
 * alone, so decoding can still fail; the object then has a value but no picture, and the methods
 * that need one test for it. format fits the frame to the picture and marks an object that runs
 * past the page, and pictureRect shifts the picture up by the height already printed.
 */
#include "pages/formatted/PFFormattedBlobFieldObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportObject.h"
#include "pages/generator/PageMessages.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/pictures/PictureLoader.h"

namespace zentyr {
namespace {

constexpr RecordType blobPictureRecord{64, EpfPageWriter::recordVersion, LengthWidth::word};

/// The value's block of global memory; null for a value without one.
HGLOBAL blockOf(const DSFieldDataValue* value)
{
    HGLOBAL block = nullptr;
    if (!value || failed(value->getGlobalHandle(block)))
        return nullptr;
    return block;
}

/// The loader may turn a bitmap file into a packed bitmap in place, and the value's block is the record's.
std::shared_ptr<const CSPicture> decode(HGLOBAL block)
{
    // GlobalSize gives the size of the allocation, which may exceed what was asked for, so the
    // copy can end in bytes beyond the data.
    const SIZE_T size = GlobalSize(block);
    const LockedGlobal<> source(block);
    if (!source || size == 0)
        return nullptr;
    GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, size));
    // A failed allocation shows up here as a failed lock. The lock lasts only for this if
    // statement, so the copy is unlocked before it is loaded.
    if (const LockedGlobal<> target(copy.get()); target)
        std::memcpy(target.get(), source.get(), size);
    else
        return nullptr;
    return loadPictureFile(copy.get());
}

} // namespace

PFFormattedBlobFieldObject::PFFormattedBlobFieldObject(const RDReportObject& object, PFFormattedSection* section,
                                                       RefPtr<DSFieldDataValue> value)
    : PFFormattedGraphicObject(object, section), m_value(std::move(value))
{
    if (HGLOBAL block = blockOf(m_value.get()))
        m_picture = decode(block);
}

std::unique_ptr<PFFormattedReportObject>
PFFormattedBlobFieldObject::createFormattedBlobObject(const RDReportObject& object, PFFormattedSection* section,
                                                      RefPtr<DSFieldDataValue> value)
{
    HGLOBAL block = blockOf(value.get());
    if (block && isPicture(block))
        return std::make_unique<PFFormattedBlobFieldObject>(object, section, std::move(value));
    return std::make_unique<PFFormattedGraphicObject>(object, section);
}

bool PFFormattedBlobFieldObject::naturalSize(TwipsSize& size) const
{
    if (m_picture && m_picture->getSize(size))
        return true;
    // Without a picture size the object's current frame stands in, so the answer is true either
    // way.
    size = {m_width, m_height};
    return true;
}

Status PFFormattedBlobFieldObject::getDeviceIndependentBitmap(GlobalMemory& dib) const
{
    dib = m_picture ? m_picture->copyDIB() : GlobalMemory();
    return dib ? Status::ok : Status::notImplemented;
}

bool PFFormattedBlobFieldObject::isMetafile() const
{
    return m_picture && m_picture->isMetafile();
}

std::uint16_t PFFormattedBlobFieldObject::encapsulationOptionId() const
{
    return static_cast<std::uint16_t>(EpfOption::blobPictures);
}

bool PFFormattedBlobFieldObject::isVisible() const
{
    return m_value && PFFormattedGraphicObject::isVisible();
}

Status PFFormattedBlobFieldObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    if (!m_picture)
        return Status::notSupported;
    const SavedDcState state(context.outputDc());
    return m_picture->draw(context, context.unmapRect(deviceRect)) ? Status::ok : Status::notSupported;
}

// Formatting

Status PFFormattedBlobFieldObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::placingObject, status);
    placeFromReportObject();
    TwipsSize natural{};
    // A picture that reports no size, or one without width or height, keeps the designed frame.
    if (m_picture && m_picture->getSize(natural) && natural.width > 0 && natural.height > 0)
        fitToNaturalSize(natural);
    updateOuterRect();
    startBelowPrintedPart(request);
    updateOuterRect();
    // The sum is taken in 64 bits so that large twips values cannot overflow it. With borders of
    // 20 each, a height of 5000 and y at 1000 it is 6040: a room of 6000 makes the object
    // continue, one of 6040 still holds it.
    if (std::int64_t{topBorderExtent()} + m_height + m_y + bottomBorderExtent() > request.room.y)
        setContinuesOnNextPage(true);
    return Status::ok;
}

// Drawing

TwipsRect PFFormattedBlobFieldObject::pictureRect(TwipsPoint corner, int flag) const
{
    // The result covers the whole picture, which can reach beyond the frame. With 3000 twips
    // already printed and the corner at y 0, the top lies at -3000; with `flag` and a left crop of
    // 100, a corner at x 500 puts the left edge at 400.
    TwipsSize natural{};
    if (!m_picture || !m_picture->getSize(natural))
        natural = m_cropping.naturalSizeFromFrame({getReportObject().getWidth(), getReportObject().getHeight()});
    // The picture lies at the frame's corner: a report object's picture offset, which nothing in a definition sets,
    // is always 0.
    const TwipsPoint top{corner.x, corner.y - getPrintedHeight()};
    // With `flag` the frame shows the picture less its crops at its natural size.
    if (flag != 0)
        return TwipsRect::at({top.x - m_cropping.cropLeft, top.y - m_cropping.cropTop}, natural);
    return scaledPictureRect(top, natural, m_cropping);
}

Status PFFormattedBlobFieldObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag,
                                               int /*extra*/)
{
    if (!isVisible() || !m_picture)
        return Status::ok;
    const TwipsRect frame = targetRect(dx, dy);
    return drawClipped(context, frame, pictureRect(frame.topLeft(), flag), mode == drawsThroughBitmap);
}

// Page records

Status PFFormattedBlobFieldObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedGraphicObject::prepareForEpf(writer));
    // A value that looked like a picture but could not be decoded shows nothing, and has no picture to carry.
    if (m_picture && isVisible())
        writer.registerPicture(*this);
    return Status::ok;
}

Status PFFormattedBlobFieldObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    // The record is written even when prepareForEpf registered no picture, unlike in
    // PFFormattedAnalysisObject.
    return writePictureRecord(writer, blobPictureRecord, dx, dy, std::nullopt);
}

std::unique_ptr<PFFormattedReportObject> PFFormattedBlobFieldObject::clone() const
{
    try {
        // The copy shares the decoded picture and the value with this object, so nothing is
        // decoded again. Running out of memory gives null, which the caller must check for.
        return std::make_unique<PFFormattedBlobFieldObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
