// A picture that is a device-independent bitmap.
#pragma once

#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/CSPicture.h"

#include <utility>

namespace zentyr {

// Wraps a bitmap block as a picture: the constructor takes the block over by move, and size,
// drawing and copies are all served from it. A copy is a separate block.
class CSDIBPicture final : public CSPicture
{
public:
    explicit CSDIBPicture(CSGlobalMemory bitmap) : m_bitmap(std::move(bitmap)) {}

    bool getSize(TwipsSize& size) const override;
    bool draw(CSDrawContext& context, const TwipsRect& bounds) const override;
    GlobalMemory copyDIB() const override { return m_bitmap.copy(); }
    bool isMetafile() const override { return false; }

private:
    CSGlobalMemory m_bitmap;
};

} // namespace zentyr
