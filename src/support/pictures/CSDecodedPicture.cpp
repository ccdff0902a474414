/*
 * Recognises and decodes picture files held in global memory, and measures, draws and copies the
 * resulting packed bitmap, which the picture owns.
 */
#include "support/pictures/CSDecodedPicture.h"

#include "support/drawing/CSDrawContext.h"
#include "support/drawing/StretchModeScope.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/Dib.h"
#include "support/pictures/decoding/PictureDecoder.h"

namespace zentyr {

namespace {

// Resolution is cut to whole dots per inch: 3780 pixels per metre gives 96, so 96 pixels make 1440
// twips. Zero or negative results fall back to 96. Multiplying before dividing keeps the fraction
// of an inch.
Twips toTwips(std::int64_t pixels, LONG pixelsPerMetre)
{
    constexpr double inchesPerMetre = 39.37;
    constexpr int defaultDotsPerInch = 96;
    const int dotsPerInch = static_cast<int>(pixelsPerMetre / inchesPerMetre);
    return saturatedLength(pixels * twipsPerInch / (dotsPerInch > 0 ? dotsPerInch : defaultDotsPerInch));
}

} // namespace

bool CSDecodedPicture::getSize(TwipsSize& size) const
{
    const BITMAPINFOHEADER& header = *getDIBInfoHeader(m_dib);
    size = {toTwips(header.biWidth, header.biXPelsPerMeter), toTwips(getDIBHeight(header), header.biYPelsPerMeter)};
    return true;
}

bool CSDecodedPicture::draw(CSDrawContext& context, const TwipsRect& rect) const
{
    return stretchDrawDIB(context.outputDc(), context.mapRect(rect), m_dib, StretchModeScope::trueColourDepth);
}

GlobalMemory CSDecodedPicture::copyDIB() const
{
    return copyToGlobalMemory(m_dib);
}

bool isDecodablePicture(HGLOBAL data)
{
    return isPictureFile(LockedGlobal(data).span());
}

std::unique_ptr<CSDecodedPicture> createDecodedPicture(HGLOBAL data)
{
    // The decoder writes into a buffer of its own, so the picture does not need the block after
    // this call.
    std::vector<std::byte> dib;
    if (failed(decodePicture(LockedGlobal(data).span(), dib)))
        return nullptr;
    return std::make_unique<CSDecodedPicture>(std::move(dib));
}

} // namespace zentyr
