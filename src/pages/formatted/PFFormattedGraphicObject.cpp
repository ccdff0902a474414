/*
 * Gives a picture on a page its place and size, its drawing into a device rectangle and its page
 * record, with a base that itself draws nothing. Formatting takes the design rectangle from the
 * report object and then cuts off what earlier pages printed. The drawing helpers all end in the
 * virtual drawPicture, which a derived class overrides together with pictureRect. The frame in
 * m_x, m_y, m_width and m_height and the crops and scales in m_cropping are shared by these steps,
 * so they must be settled before drawing.
 */
#include "pages/formatted/PFFormattedGraphicObject.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// Bitmaps of this many bits or more are not made for drawing through: the picture is drawn straight onto the target.
constexpr std::int64_t largestDrawingBitmapBits = 16'384'001;

/// The page record of a graphic base object (a BLOB field that holds no picture).
constexpr RecordType graphicRecord{62, EpfPageWriter::recordVersion, LengthWidth::word};

// Objects of another class than RDGraphicObject have no cropping of their own; both callers then
// put in a default CSPictureCropping.
std::optional<CSPictureCropping> croppingOf(const RDReportObject& object)
{
    if (const auto* graphic = dynamic_cast<const RDGraphicObject*>(&object))
        return graphic->getCropping();
    return std::nullopt;
}

} // namespace

PFFormattedGraphicObject::PFFormattedGraphicObject(const RDReportObject& object, PFFormattedSection* section)
    : PFFormattedReportObject(object, section), m_cropping(croppingOf(object).value_or(CSPictureCropping{}))
{}

// Reads the report object afresh, not m_cropping, so the clamping and scaling done by
// fitToNaturalSize do not show here.
CSPictureCropping PFFormattedGraphicObject::getCropRecord() const
{
    return croppingOf(getReportObject()).value_or(CSPictureCropping{});
}

bool PFFormattedGraphicObject::naturalSize(TwipsSize& size) const
{
    const std::optional<TwipsSize> natural = getReportObject().getNaturalSize();
    // Without a natural size the caller gets a default size along with false, not whatever the
    // variable held before.
    size = natural.value_or(TwipsSize{});
    return natural.has_value();
}

Status PFFormattedGraphicObject::getDeviceIndependentBitmap(GlobalMemory& dib) const
{
    dib.reset();
    return Status::notSupported;
}

std::uint16_t PFFormattedGraphicObject::encapsulationOptionId() const
{
    return static_cast<std::uint16_t>(EpfOption::objectPictures);
}

// The option id is virtual, so a derived class chooses which writer option is read here by
// overriding encapsulationOptionId; the map object answers 5.
EpfEncapsulation PFFormattedGraphicObject::encapsulationMode(const EpfPageWriter& writer) const
{
    std::uint32_t mode = 0;
    if (!writer.getOption(static_cast<EpfOption>(encapsulationOptionId()), mode))
        return EpfEncapsulation::both;
    // The number is cast unchecked; a mode that neither switch below names makes both wantsBitmap
    // and wantsMetafile answer false.
    return static_cast<EpfEncapsulation>(mode);
}

bool PFFormattedGraphicObject::wantsBitmap(const EpfPageWriter& writer) const
{
    switch (encapsulationMode(writer)) {
    case EpfEncapsulation::bitmaps:
    case EpfEncapsulation::both: return true;
    case EpfEncapsulation::byObject: return !isMetafile();
    default: return false;
    }
}

bool PFFormattedGraphicObject::wantsMetafile(const EpfPageWriter& writer) const
{
    switch (encapsulationMode(writer)) {
    // Here isMetafile is not asked: in this mode a picture of another form is wanted as a metafile
    // too, and wantsBitmap answers false for it.
    case EpfEncapsulation::metafiles: return true;
    case EpfEncapsulation::both:
    case EpfEncapsulation::byObject: return isMetafile();
    default: return false;
    }
}

Status PFFormattedGraphicObject::drawPicture(CSDrawContext& /*context*/, const RECT& /*deviceRect*/) const
{
    return Status::ok;
}

TwipsRect PFFormattedGraphicObject::pictureRect(TwipsPoint /*corner*/, int /*flag*/) const
{
    return {};
}

Status PFFormattedGraphicObject::drawShownPart(CSDrawContext& context, const RECT& deviceFrame) const
{
    // An empty frame shows nothing, and MulDiv below would answer -1 for a zero divisor.
    if (m_width <= 0 || m_height <= 0)
        return Status::ok;
    // With the corner at the origin the rectangle is relative to the frame, and parts cropped or
    // already printed get negative coordinates.
    const TwipsRect picture = pictureRect({0, 0}, 0);
    const LONG frameWidth = deviceFrame.right - deviceFrame.left;
    const LONG frameHeight = deviceFrame.bottom - deviceFrame.top;
    // Scales twips to device units by the ratio of the two frames. A frame 1440 wide on device
    // columns 100 to 196, with a picture from -720 to 1440, gives 100 - 48 = 52 to 196; the clip
    // then hides the 48 columns before the frame.
    const RECT device{deviceFrame.left + MulDiv(picture.left, frameWidth, m_width),
                      deviceFrame.top + MulDiv(picture.top, frameHeight, m_height),
                      deviceFrame.left + MulDiv(picture.right, frameWidth, m_width),
                      deviceFrame.top + MulDiv(picture.bottom, frameHeight, m_height)};
    const HDC dc = context.outputDc();
    const SavedDcState state(dc);
    IntersectClipRect(dc, deviceFrame.left, deviceFrame.top, deviceFrame.right, deviceFrame.bottom);
    return drawPicture(context, device);
}

const RDReportDefinition* PFFormattedGraphicObject::pictureReport() const
{
    return getReportObject().getReportDefinition();
}

bool PFFormattedGraphicObject::showsWholePicture() const
{
    const CSPictureCropping cropping = getCropRecord();
    // Scales are not tested, because stretching the whole bitmap into the frame already gives the
    // scaled result.
    return cropping.cropLeft == 0 && cropping.cropTop == 0 && cropping.cropRight == 0 && cropping.cropBottom == 0 &&
           getPrintedHeight() == 0 && !isContinuedFromPreviousPage() && !continuesOnNextPage();
}

// Formatting

void PFFormattedGraphicObject::placeFromReportObject()
{
    // Starting from the design each time keeps a repeated format from shortening a height that was
    // already shortened.
    const RDReportObject& object = getReportObject();
    const TwipsPoint position = object.getPosition();
    m_x = position.x;
    m_y = position.y;
    m_width = object.getWidth();
    m_height = object.getHeight();
}

void PFFormattedGraphicObject::startBelowPrintedPart(const PFFormatRequest& request)
{
    if (!isContinuedFromPreviousPage())
        return;
    // What earlier pages printed is in the state that the split there left; without it the picture would start
    // again in full on every page, and never end.
    if (request.resumeState)
        if (const PFFormattedReportObjectState* state = request.resumeState->getObjectState(getReportObject()))
            setPrintedHeight(std::max<Twips>(0, state->getResumeOffset()));
    m_y = topBorderExtent();
    // A design height of 5000 with 3000 printed leaves 2000; with 6000 printed it leaves 0, not a
    // negative height.
    m_height = std::max<Twips>(0, m_height - getPrintedHeight());
}

Status PFFormattedGraphicObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::formattingBlobField, status);
    placeFromReportObject();
    updateOuterRect();
    startBelowPrintedPart(request);
    updateOuterRect();
    return Status::ok;
}

void PFFormattedGraphicObject::fitToNaturalSize(TwipsSize natural)
{
    // In a derived class this belongs after placeFromReportObject, whose size the fixed frame
    // uses, and before startBelowPrintedPart: otherwise the picture would be fitted to the
    // shortened height, or growing would undo the shortening.
    m_cropping.clampTo(natural);
    if (getFormat() && getFormat()->canGrow) {
        const TwipsSize size = m_cropping.frameSize(natural);
        m_width = size.width;
        m_height = size.height;
    } else {
        m_cropping.scaleToFit(natural, {m_width, m_height});
    }
}

// Drawing

TwipsRect PFFormattedGraphicObject::targetRect(Twips dx, Twips dy) const
{
    return {m_x + dx, m_y + dy, m_x + dx + m_width, m_y + dy + m_height};
}

TwipsRect PFFormattedGraphicObject::scaledPictureRect(TwipsPoint corner, TwipsSize natural,
                                                      const CSPictureCropping& cropping)
{
    // The product is formed in 64 bits, and half of naturalScale is added so that the division
    // rounds to nearest.
    const auto scaled = [](std::int64_t length, std::int32_t scale) {
        return static_cast<Twips>((length * scale + CSPictureCropping::naturalScale / 2) /
                                  CSPictureCropping::naturalScale);
    };
    const Twips left = corner.x - scaled(cropping.cropLeft, cropping.scaleX);
    const Twips top = corner.y - scaled(cropping.cropTop, cropping.scaleY);
    // This is the full picture; the right and bottom crops are left to the caller's clip. With
    // scaleX at half of naturalScale, a corner at 1000, cropLeft 200 and a natural width of 2000
    // give 900 to 1900.
    return {left, top, left + scaled(natural.width, cropping.scaleX), top + scaled(natural.height, cropping.scaleY)};
}

Status PFFormattedGraphicObject::drawClipped(CSDrawContext& context, const TwipsRect& clip, const TwipsRect& picture,
                                             bool throughBitmap) const
{
    const RegionHandle saved = context.getClipRegion();
    context.intersectClipRect(clip);
    const RECT device = context.mapRect(picture);
    // The status is held, not returned at once, so that the caller's clip region comes back after
    // a failed drawing too.
    const Status status = throughBitmap ? drawThroughBitmap(context, device) : drawPicture(context, device);
    context.selectClipRegion(saved.get());
    return status;
}

Status PFFormattedGraphicObject::drawThroughBitmap(CSDrawContext& context, const RECT& deviceRect) const
{
    // One pixel more each way, so that rounding leaves no gap at the right and bottom edges.
    const RECT enlarged{deviceRect.left, deviceRect.top, deviceRect.right + 1, deviceRect.bottom + 1};
    const HDC target = context.outputDc();
    const int width = enlarged.right - enlarged.left;
    const int height = enlarged.bottom - enlarged.top;
    // At 32 bits and one plane, an enlarged rectangle of 1024 by 500 takes 16,384,000 bits and
    // still goes through a bitmap; 1024 by 501 does not.
    const std::int64_t bits =
        std::int64_t{width} * height * GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES) / 8 * 8;
    // Such a bitmap might not be made at all; the picture is then drawn as it is rather than left out.
    if (width <= 0 || height <= 0 || bits >= largestDrawingBitmapBits)
        return drawPicture(context, deviceRect);

    const DcHandle memory(CreateCompatibleDC(target));
    // Made from the target, since a new memory context holds a monochrome bitmap and would yield
    // another of that kind. A failed context leaves this handle null as well, so one test covers
    // both.
    const BitmapHandle bitmap(memory ? CreateCompatibleBitmap(target, width, height) : nullptr);
    if (!bitmap)
        return drawPicture(context, deviceRect);
    const DcSelection selected(memory.get(), bitmap.get());
    // A new bitmap's contents are undefined, and the copy below is opaque: what the picture leaves
    // undrawn reaches the target as white.
    PatBlt(memory.get(), 0, 0, width, height, WHITENESS);
    CSDrawContext bitmapContext(DeviceContext(memory.get(), context.attributeDc()), context.getZoom());
    const RECT inBitmap{0, 0, deviceRect.right - deviceRect.left, deviceRect.bottom - deviceRect.top};
    // A failure returns before the copy, leaving the target as it was.
    RETURN_IF_ERROR(drawPicture(bitmapContext, inBitmap));
    const bool copied =
        StretchBlt(target, enlarged.left, enlarged.top, width, height, memory.get(), 0, 0, width, height, SRCCOPY);
    return copied ? Status::ok : Status::noSystemResources;
}

Status PFFormattedGraphicObject::drawContent(CSDrawContext& /*context*/, int /*mode*/, Twips /*dx*/, Twips /*dy*/,
                                             int /*flag*/, int /*extra*/)
{
    return Status::ok;
}

// Page records

Status PFFormattedGraphicObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.beginRecord(graphicRecord));
    RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
    RETURN_IF_ERROR(stream.write(toolTipText(), hyperlinkTarget()));
    RETURN_IF_ERROR(writeHyperlinkRecord(writer));
    return stream.endRecord();
}

Status PFFormattedGraphicObject::writePictureRecord(EpfPageWriter& writer, const RecordType& record, Twips dx, Twips dy,
                                                    std::optional<std::uint16_t> holdsPicture) const
{
    constexpr std::uint16_t noPictureEntry = 32767;
    const std::uint16_t entry = writer.pictureIndex(*this);
    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.beginRecord(record));
    RETURN_IF_ERROR(writeCommonPart(writer, dx, dy));
    // Entries are capped to fit a signed short: 12 is written as 12, while 40000 becomes 32767 and
    // reads like no picture.
    RETURN_IF_ERROR(stream.writeCompactShort(
        static_cast<std::int16_t>(entry == PageTables::absent ? noPictureEntry : std::min(entry, noPictureEntry))));
    RETURN_IF_ERROR(stream.write(toolTipText(), hyperlinkTarget()));
    // Tests whether a word was given, not its value, so a zero is written too.
    if (holdsPicture)
        RETURN_IF_ERROR(stream.writeWord(*holdsPicture));
    RETURN_IF_ERROR(writeHyperlinkRecord(writer));
    return stream.endRecord();
}

std::unique_ptr<PFFormattedReportObject> PFFormattedGraphicObject::clone() const
{
    try {
        // Copies only this class's part, so each derived class needs its own override. Running out
        // of memory becomes a null result that the caller must check.
        return std::make_unique<PFFormattedGraphicObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
