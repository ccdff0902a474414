// Drawing objects and display measures that the dialogs and controls share. For the user interface's thread only.
#pragma once

#include "framework/Handles.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

/// Each is made on first use, in the system colour of that moment, and belongs to the module.
HBRUSH getWindowBrush();
HPEN getHighlightPen();
HPEN getShadowPen();
HPEN getButtonTextPen();
HFONT getDefaultGuiFont();
const TEXTMETRICW& getDefaultGuiFontMetrics();

/// Deletes those objects, at shut-down.
void releaseGdiObjects();

/// A weight of 1 gives the first colour and 0 the second; one outside that range gives the first.
COLORREF blendColors(COLORREF first, float weight, COLORREF second);

/// Makes twips the logical unit of a device context.
void setTwipsMapping(HDC dc, int zoomPercent = 100);

/// An information context of the display, mapped in twips; empty on failure.
DcHandle createDisplayIC();

/// Gives the point as it is if the display cannot be asked.
POINT twipsToPixels(TwipsPoint point);

/// Never negative; zero if the display cannot be asked.
TwipsSize pixelsToTwips(SIZE size);

/// At least 1, unless `pixels` is 0. Quick for the first few, which layout asks for again and again.
Twips pixelsToTwipsY(int pixels);

} // namespace zentyr
