// The page that formats lines and boxes: the outline's style, width and colour, the fill, the drop shadow and the
// options that drawing objects share (close border, extend to the bottom of the section, suppress, repeat on
// horizontal pages). Its two kinds are the Line page (VLineFormatPage) and the Box page (VBoxShapeFormatPage). The
// values are loaded from one object or from the common values of a selection, where 2 (a three-state box), -1 (no
// entry) or a marker stands for values that the objects do not share; `getValues` writes them into copies of the
// object format and the border, which the command compares with the objects'.
#pragma once

#include "designer/commands/format/RDFormatDrawingObjectCommand.h"
#include "support/drawing/Geometry.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <windows.h>

#include <cstdint>
#include <span>

namespace zentyr {
class RDAdornmentType;
class RDDrawingObject;
class RDReportObject;
class RDReportObjectFormat;
} // namespace zentyr

namespace zentyr::ui {

/// What a three-state value holds: off, on, or the objects differ.
enum Tristate : int { stateOff = 0, stateOn = 1, stateMixed = 2 };

inline constexpr Twips mixedLineWidth = static_cast<Twips>(0x80000000);

class VBoxFormatPage : public CSPropertyPage
{
public:
    /// `caption`: the page's tab, "Line", "Box" or "Line and Box".
    explicit VBoxFormatPage(StringId caption);

    void loadFromObject(const RDDrawingObject& object);
    void loadFromObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& commonFormat,
                         const RDAdornmentType& commonBorder);
    /// Writes the page's values into the copies; gives whether to extend to the bottom of the section.
    DrawingOption getValues(RDReportObjectFormat& format, RDAdornmentType& border) const;

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// Takes the values from the controls and runs the width pass.
    virtual void takeControls();

    void setStyleFromLine(int style);
    /// Shows the width's button checked, enables the buttons when the style takes a width, and names the width.
    void showWidth();
    void onFillClicked();

    int m_styleIndex = -1;
    int m_dropShadow = stateOff;
    int m_closeBorder = stateOff;
    int m_fill = stateOff;
    int m_suppress = stateOff;
    int m_extend = stateOff;
    int m_repeat = stateOff;
    int m_lock = stateOff;
    int m_readOnly = stateOff;
    COLORREF m_fillColour = 0xFFFFFFFF;
    COLORREF m_borderColour = RGB(0, 0, 0);
    Twips m_lineWidth = 0;
    int m_originalExtend = stateOff;
    CColourPicker m_borderPicker;
    CColourPicker m_fillPicker;
};

/// The check box's state, by its style too: three-state for a mixed value.
void showTristate(HWND page, int id, int value);
int readTristate(HWND page, int id);

} // namespace zentyr::ui
