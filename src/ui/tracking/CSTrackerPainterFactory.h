// The one process-wide maker of tracking painters, inverters and colours, which trackers and image buttons ask for
// what they draw with. Built on first use; whoever receives an object owns it.
#pragma once

#include "ui/tracking/CSTrackerPainter.h"

#include <memory>

namespace zentyr::ui {

class CSTrackerPainterFactory
{
public:
    virtual ~CSTrackerPainterFactory() = default;

    virtual std::unique_ptr<CSTrackerPainter> createPainter(HDC dc, COLORREF first, COLORREF second) const;
    /// The colours of the tracking style: 0xC0C0C0 and 0xFFFFFF.
    virtual std::unique_ptr<CSTrackerColours> createColours() const;
    virtual std::unique_ptr<CSDragRectInverter> createInverter(HWND window) const;
};

CSTrackerPainterFactory& getTrackerPainterFactory();

} // namespace zentyr::ui
