// The Rounding page of the box sheet: how round a box's corners are, from 0 (square) to 100 percent, with a slider, a
// spin button and an edit that follow each other, and a preview of the box in the Box page's outline and fill. A
// percent point is 2.5 pixels of the ellipse that rounds the corners; the border keeps the ellipse's width and height
// in twips. An empty edit leaves each box's rounding as it is.
#pragma once

#include "support/drawing/Geometry.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/format-pages/VBoxShapeFormatPage.h"

#include <span>

namespace zentyr {
class RDAdornmentType;
class RDBoxObject;
class RDReportObject;
} // namespace zentyr

namespace zentyr::ui {

/// The rounding of boxes that differ.
inline constexpr Twips mixedCorner = static_cast<Twips>(0x80000000);

enum class RoundingState { square, rounded, mixed };

class VRoundingFormatPage final : public CSPropertyPage
{
public:
    VRoundingFormatPage();

    void setBoxPage(const VBoxShapeFormatPage& box) { m_box = &box; }
    void loadFromObject(const RDBoxObject& box);
    void loadFromObjects(const RDAdornmentType& commonBorder);
    /// Writes the rounding into the border copy; gives whether its corners are round.
    bool getValues(RDAdornmentType& border) const;
    RoundingState getRoundingState() const;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void paintPreview(HDC dc);
    void followSpin();

    const VBoxShapeFormatPage* m_box = nullptr;
    Twips m_cornerWidth = 0;
    Twips m_cornerHeight = 0;
    int m_cornerPixels = 0;
    RECT m_preview{};
    BoxPreviewValues m_previewValues;
    int m_previewLinePixels = 0;
    bool m_blank = false;
    bool m_ignoreChange = true;
};

} // namespace zentyr::ui
