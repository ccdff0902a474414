/*
 * Answers size and drawing requests by passing them to the held bitmap and the draw context.
 */
#include "support/pictures/CSDIBPicture.h"

#include "support/drawing/CSDrawContext.h"

namespace zentyr {

bool CSDIBPicture::getSize(TwipsSize& size) const
{
    size = m_bitmap.getSizeTwips();
    return true;
}

bool CSDIBPicture::draw(CSDrawContext& context, const TwipsRect& bounds) const
{
    return context.drawDIB(m_bitmap, bounds);
}

} // namespace zentyr
