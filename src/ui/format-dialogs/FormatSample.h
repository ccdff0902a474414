// The Sample box of a Format Editor page, painted from the sheet's state record: its border around the box, and in it
// the sample value of the field's type as the report would write it, or else the name of the edited kind.
#pragma once

#include <windows.h>

namespace zentyr::ui {

class VFormatObjectState;

/// Paints into `box` (device pixels); a narrow margin leaves more room for small boxes.
void drawFormatSample(const VFormatObjectState& state, HDC dc, const RECT& box, bool narrowMargin = false);

/// Answers a page's WM_DRAWITEM for its owner-drawn sample box `sampleId`: true when it was the sample's. A page
/// without a state answers it blank.
bool answerSampleDraw(const VFormatObjectState* state, UINT message, LPARAM lParam, int sampleId, LRESULT& result);

} // namespace zentyr::ui
