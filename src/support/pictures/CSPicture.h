// A picture that can be drawn at any size, whatever form it came in. PictureLoader.h makes one from a block of data;
// the caller owns it.
#pragma once

#include "framework/Handles.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class CSDrawContext;

class CSPicture
{
public:
    CSPicture(const CSPicture&) = delete;
    CSPicture& operator=(const CSPicture&) = delete;
    virtual ~CSPicture() = default;

    /// The natural size.
    virtual bool getSize(TwipsSize& size) const = 0;

    /// Stretches the picture into `bounds`.
    virtual bool draw(CSDrawContext& context, const TwipsRect& bounds) const = 0;

    /// A packed device-independent bitmap; empty when the picture has none.
    virtual GlobalMemory copyDIB() const = 0;

    virtual bool isMetafile() const = 0;

protected:
    CSPicture() = default;
};

} // namespace zentyr
