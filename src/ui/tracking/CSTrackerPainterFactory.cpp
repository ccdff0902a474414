#include "ui/tracking/CSTrackerPainterFactory.h"

namespace zentyr::ui {

std::unique_ptr<CSTrackerPainter> CSTrackerPainterFactory::createPainter(HDC dc, COLORREF first, COLORREF second) const
{
    return std::make_unique<CSTrackerPainter>(dc, first, second);
}

std::unique_ptr<CSTrackerColours> CSTrackerPainterFactory::createColours() const
{
    return std::make_unique<CSTrackerColours>();
}

std::unique_ptr<CSDragRectInverter> CSTrackerPainterFactory::createInverter(HWND window) const
{
    return std::make_unique<CSDragRectInverter>(window);
}

CSTrackerPainterFactory& getTrackerPainterFactory()
{
    static CSTrackerPainterFactory factory;
    return factory;
}

} // namespace zentyr::ui
