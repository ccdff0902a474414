// The Box page: the Line page's controls with the fill, the drop shadow and the close border of boxes. It sits in
// the box sheet beside the Rounding page, whose state it follows when it becomes active: a rounded box keeps its
// border closed at page breaks and has no shadow.
#pragma once

#include "ui/format-pages/VBoxFormatPage.h"

namespace zentyr {
class RDBoxObject;
}

namespace zentyr::ui {

class VRoundingFormatPage;

/// What the Rounding page draws its preview with: the Box page's current outline and fill.
struct BoxPreviewValues
{
    COLORREF borderColour = RGB(0, 0, 0);
    /// 0xFFFFFFFF for no fill.
    COLORREF fillColour = 0xFFFFFFFF;
    Twips lineWidth = 0;
};

class VBoxShapeFormatPage final : public VBoxFormatPage
{
public:
    explicit VBoxShapeFormatPage(const VRoundingFormatPage& rounding);

    void loadFromObject(const RDBoxObject& box);
    void loadFromObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& commonFormat,
                         const RDAdornmentType& commonBorder);
    /// As the base's, and whether to close the border at page breaks.
    DrawingOption getValues(RDReportObjectFormat& format, RDAdornmentType& border, DrawingOption& closeBorder) const;
    BoxPreviewValues getPreviewValues() const;
    int originalCloseBorder() const { return m_originalCloseBorder; }
    int originalExtend() const { return m_originalExtend; }

protected:
    bool onSetActive() override;

private:
    void loadBorder(const RDAdornmentType& border, bool allShared);

    const VRoundingFormatPage& m_rounding;
    int m_savedDropShadow = stateOff;
    int m_savedCloseBorder = stateOff;
    int m_originalCloseBorder = stateOff;
    /// The two boxes show what round corners force, not the user's own states.
    bool m_heldForRounding = false;
};

} // namespace zentyr::ui
