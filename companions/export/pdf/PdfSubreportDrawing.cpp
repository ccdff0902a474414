// The in-place subreports of a page. The page reader gives the frame of each sub-page where the subreport's object
// stands, and the sub-page's sections and objects on the paper; what a sub-page draws is clipped to its frame.
#include "companions/export/pdf/PdfPageDrawer.h"

#include "interfaces/EpfRecords.h"

namespace zentyr {

bool PdfPageDrawer::inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head)
{
    if ((head.flags & static_cast<std::uint8_t>(EpfObjectFlag::visible)) && m_page->isSized() && draws(Layer::objects))
        drawObjectBorder(frame, head);
    return true;
}

bool PdfPageDrawer::beginSubPage(const std::optional<EpfRect>& frame)
{
    cairo_save(m_cairo);
    if (!frame) {
        // A sub-page that no shown object places is not drawn: everything of it is clipped away.
        cairo_rectangle(m_cairo, 0, 0, 0, 0);
        cairo_clip(m_cairo);
        return true;
    }
    cairo_rectangle(m_cairo, toPoints(frame->x), toPoints(frame->y), toPoints(frame->width), toPoints(frame->height));
    cairo_clip(m_cairo);
    return true;
}

void PdfPageDrawer::endSubPage()
{
    cairo_restore(m_cairo);
}

} // namespace zentyr
