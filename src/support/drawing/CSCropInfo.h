// How much is cut from each edge of a picture, and at what scale the rest is shown. A plain value, held by picture,
// BLOB and OLE objects.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

class CSArchive;
class CSRecordStream;

struct CSCropInfo
{
    /// Scales are in thousandths.
    static constexpr std::int32_t naturalScale = 1000;

    /// Measured on the picture at its natural size. A negative crop adds empty space.
    Twips left = 0;
    Twips top = 0;
    Twips right = 0;
    Twips bottom = 0;
    std::int32_t scaleX = naturalScale;
    std::int32_t scaleY = naturalScale;

    /// Reduces the crops so that an eighth of an inch of the picture remains each way.
    void limitCrop(TwipsSize picture);

    /// Sets the scales at which the cropped picture has the size shown.
    void computeScale(TwipsSize picture, TwipsSize shown);

    /// The size at which the cropped and scaled picture is shown.
    TwipsSize getShownSize(TwipsSize picture) const;

    Status serialize(CSArchive& archive);
    Status writeRecord(CSRecordStream& stream) const;
    Status readRecord(CSRecordStream& stream);

    friend bool operator==(const CSCropInfo&, const CSCropInfo&) = default;
};

} // namespace zentyr
