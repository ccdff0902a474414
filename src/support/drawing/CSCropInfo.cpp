/*
 * Limits the crops of a picture, converts between its shown size and its scales, and stores both.
 * Width and height go through the same helpers, one axis at a time. Sums are done in 64 bits and
 * saturated when they return to 32.
 */
#include "support/drawing/CSCropInfo.h"

#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr Twips leastRemainder = twipsPerInch / 8;
constexpr std::uint16_t archiveVersion = 0x0500;
constexpr RecordType cropRecord{.tag = 9, .version = 0x0700, .width = LengthWidth::byte};

/// The first crop has the better claim to what there is to cut.
void limitAxis(Twips extent, Twips& first, Twips& second)
{
    // With 1440 twips, 1260 can be cut: crops of 1000 and 500 become 1000 and 260. A negative
    // first crop does not let the second cut more.
    const Twips available = std::max(extent, leastRemainder) - leastRemainder;
    first = std::min(first, available);
    second = std::min(second, available - std::max(first, 0));
}

std::int64_t croppedExtent(std::int64_t extent, Twips first, Twips second)
{
    return extent - first - second;
}

// An extent of 0 is taken to be the shown one, and if nothing remains after cropping the scale
// stays as it was. Adding half the divisor rounds: 1440 twips left and shown at 2880 give 2000.
void computeAxisScale(Twips extent, Twips shown, Twips first, Twips second, std::int32_t& scale)
{
    const std::int64_t cropped = croppedExtent(extent != 0 ? extent : shown, first, second);
    if (cropped != 0)
        scale = saturatedLength((cropped / 2 + std::int64_t{shown} * CSCropInfo::naturalScale) / cropped);
}

// The inverse of computeAxisScale: 1440 twips at a scale of 2000 give 2880.
Twips shownExtent(Twips extent, Twips first, Twips second, std::int64_t scale)
{
    const Twips cropped = saturatedLength(croppedExtent(extent, first, second));
    return saturatedLength((cropped * scale + CSCropInfo::naturalScale / 2) / CSCropInfo::naturalScale);
}

} // namespace

void CSCropInfo::limitCrop(TwipsSize picture)
{
    limitAxis(picture.width, left, right);
    limitAxis(picture.height, top, bottom);
}

void CSCropInfo::computeScale(TwipsSize picture, TwipsSize shown)
{
    computeAxisScale(picture.width, shown.width, left, right, scaleX);
    computeAxisScale(picture.height, shown.height, top, bottom, scaleY);
}

TwipsSize CSCropInfo::getShownSize(TwipsSize picture) const
{
    return {shownExtent(picture.width, left, right, scaleX), shownExtent(picture.height, top, bottom, scaleY)};
}

Status CSCropInfo::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.isStoring() ? archive.write(archiveVersion) : archive.readLegacyVersion(archiveVersion));
    // The order of the fields is the stored layout, for reading and writing alike.
    return archive.transfer(left, top, right, bottom, scaleX, scaleY);
}

Status CSCropInfo::writeRecord(CSRecordStream& stream) const
{
    // Older readers know only the compact crops, which cannot be negative.
    const TwipsRect compact{std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
    return stream.writeRecord(cropRecord, asCompactLong(compact), scaleX, scaleY, left, top, right, bottom);
}

Status CSCropInfo::readRecord(CSRecordStream& stream)
{
    // The compact crops are read into the same fields first; the full ones after the scales
    // replace them if the record has them, which brings back negative crops.
    return stream.readRecord(cropRecord, asCompactLong(left), asCompactLong(top), asCompactLong(right),
                             asCompactLong(bottom), scaleX, scaleY, ifMore(left, top, right, bottom));
}

} // namespace zentyr
