/*
 * Keeps one rounding value in three forms: whole percent in the controls, pixels of the ellipse
 * for the preview, and twips for the border. A load function fills the twips, onInitDialog turns
 * them into pixels and percent, and later changes go back the other way. Slider and spin messages
 * update only the pixels and each other, while a change of the edit runs doDataExchange, which
 * also writes the twips that getValues and getRoundingState read. An empty edit sets the blank
 * flag, and the twips then hold mixedCorner instead of a size.
 */
#include "ui/format-pages/VRoundingFormatPage.h"

#include "formats/object/RDAdornmentType.h"
#include "model/objects/RDBoxObject.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/UiMessages.h"

#include <array>
#include <commctrl.h>

namespace zentyr::ui {
namespace {

using Border = RDAdornmentTypeInstance;

/// Pixels of the rounding ellipse a hundred percent points.
constexpr int pixelsPerHundredPercent = 250;
constexpr int largestPercent = 100;
constexpr int twipsPerInch = 1440;
constexpr int sliderGap = 5;

// Integer division cuts off any fraction: 125 pixels give 50 percent, and 37 pixels give 14.
int percentOf(int pixels)
{
    return pixels * 100 / pixelsPerHundredPercent;
}

// The inverse scale, also cut to a whole number: 40 percent gives 100 pixels, and 15 percent gives
// 37, not 37.5.
int pixelsOf(int percent)
{
    return percent * pixelsPerHundredPercent / 100;
}

// The option bit of the ellipse width stands for the whole rounding here: width and height are
// loaded, written or left alone together under this one bit.
OptionBits cornersBit(const RDAdornmentType& border)
{
    return FormatControls::optionBit(border, option<&Border::cornerEllipseWidth>);
}

// Asks the whole screen's device context for its resolution and gives the context back before
// returning. The two axes are asked for separately because they may differ.
int screenPixelsPerInch(bool vertical)
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, vertical ? LOGPIXELSY : LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

} // namespace

VRoundingFormatPage::VRoundingFormatPage() : CSPropertyPage(roundingFormatTemplate) {}

// One box has one known rounding, so the page is never blank after this. The controls are filled
// from these members in onInitDialog, so load before the page is created.
void VRoundingFormatPage::loadFromObject(const RDBoxObject& box)
{
    m_cornerWidth = box.getAdornment().cornerEllipseWidth;
    m_cornerHeight = box.getAdornment().cornerEllipseHeight;
    m_blank = false;
}

// A missing option bit means the boxes have no common rounding. The border's sizes are then
// ignored and both members take the marker, which getRoundingState reports as mixed.
void VRoundingFormatPage::loadFromObjects(const RDAdornmentType& border)
{
    m_blank = !border.hasOption(cornersBit(border));
    m_cornerWidth = m_blank ? mixedCorner : border.cornerEllipseWidth;
    m_cornerHeight = m_blank ? mixedCorner : border.cornerEllipseHeight;
}

bool VRoundingFormatPage::getValues(RDAdornmentType& border) const
{
    const OptionBits bit = cornersBit(border);
    // Clearing the bit tells the receiver of the border that the rounding isn't set; the sizes
    // already in it are left untouched.
    if (m_blank) {
        border.setOptionMask(border.getOptionMask() & ~bit);
    } else {
        border.cornerEllipseWidth = m_cornerWidth;
        border.cornerEllipseHeight = m_cornerHeight;
        border.markOption(bit);
    }
    return m_cornerWidth > 0 || m_cornerHeight > 0;
}

RoundingState VRoundingFormatPage::getRoundingState() const
{
    // The marker is tested before the sizes are compared, so that it is never judged as a size.
    if (m_cornerWidth == mixedCorner || m_cornerHeight == mixedCorner)
        return RoundingState::mixed;
    return m_cornerWidth > 0 || m_cornerHeight > 0 ? RoundingState::rounded : RoundingState::square;
}

Status VRoundingFormatPage::doDataExchange(DataExchange& exchange)
{
    // Only saving does anything here, because onInitDialog fills the controls itself.
    if (!exchange.saving())
        return Status::ok;
    if (m_blank) {
        m_cornerWidth = m_cornerHeight = mixedCorner;
        return Status::ok;
    }
    int percent = 0;
    // Both checks come before the members are written, so a refused entry leaves the last good
    // rounding in place.
    RETURN_IF_ERROR(exchangeInt(exchange, roundingEdit, percent));
    // The percentage is a whole number, and the message says so.
    if (percent < 0 || percent > largestPercent)
        return exchange.failWith(enterIntegerBetween, std::array<MessageInsert, 2>{0, largestPercent});
    m_cornerPixels = pixelsOf(percent);
    // At 96 pixels per inch, 40 percent is 100 pixels and so 1500 twips. Each axis uses its own
    // resolution, so the twips can differ while the pixels are the same.
    m_cornerWidth = MulDiv(m_cornerPixels, twipsPerInch, screenPixelsPerInch(false));
    m_cornerHeight = MulDiv(m_cornerPixels, twipsPerInch, screenPixelsPerInch(true));
    return Status::ok;
}

BOOL VRoundingFormatPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    for (const int id : {roundingEdit, roundingSpin}) {
        enable(page, id, true);
        show(page, id, true);
    }
    show(page, roundingLabel, true);
    show(page, roundingUnit, true);
    RECT edit{}, slider{};
    GetWindowRect(GetDlgItem(page, roundingEdit), &edit);
    GetWindowRect(GetDlgItem(page, roundingSlider), &slider);
    // A RECT is passed as two points, its corners, to turn screen coordinates into the page's own,
    // which SetWindowPos expects for a child window.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&edit), 2);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&slider), 2);
    // The slider goes under the edit, from just left of it to its own right edge, and reaches a little lower.
    const RECT moved{edit.left - sliderGap, edit.bottom + sliderGap, slider.right, slider.bottom + sliderGap};
    SetWindowPos(GetDlgItem(page, roundingSlider), nullptr, moved.left, moved.top, moved.right - moved.left,
                 moved.bottom - moved.top, SWP_NOZORDER);
    SendDlgItemMessageW(page, roundingSpin, UDM_SETRANGE32, 0, largestPercent);
    SendDlgItemMessageW(page, roundingSlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, largestPercent));
    HWND frame = GetDlgItem(page, roundingPreview);
    GetWindowRect(frame, &m_preview);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&m_preview), 2);
    // The way back from twips: 1500 at 96 pixels per inch gives 100 pixels, shown as 40 percent. A
    // blank page uses 0, so the marker never enters the calculation.
    m_cornerPixels = m_blank ? 0 : MulDiv(m_cornerWidth, screenPixelsPerInch(false), twipsPerInch);
    // Makes the handler pass over the next change notice of the edit, so that filling in the start
    // value is not taken for typing.
    m_ignoreChange = true;
    SendDlgItemMessageW(page, roundingSpin, UDM_SETPOS32, 0, percentOf(m_cornerPixels));
    if (m_blank)
        setItemText(page, roundingEdit, L"");
    followSpin();
    InvalidateRect(page, nullptr, TRUE);
    return TRUE;
}

bool VRoundingFormatPage::onSetActive()
{
    HWND page = handle();
    enable(page, roundingEdit, true);
    enable(page, roundingSlider, true);
    // Fetched at each activation, since the outline and fill may have been changed on the Box page
    // in the meantime. Without a Box page the previous values stay.
    if (m_box)
        m_previewValues = m_box->getPreviewValues();
    m_previewLinePixels = MulDiv(m_previewValues.lineWidth, screenPixelsPerInch(true), twipsPerInch);
    InvalidateRect(page, nullptr, TRUE);
    return true;
}

// Moves the slider to the spin button's position, or to 0 when the edit is blank.
void VRoundingFormatPage::followSpin()
{
    const auto position = m_blank ? 0 : SendDlgItemMessageW(handle(), roundingSpin, UDM_GETPOS32, 0, 0);
    SendDlgItemMessageW(handle(), roundingSlider, TBM_SETPOS, TRUE, position);
}

void VRoundingFormatPage::paintPreview(HDC dc)
{
    PenHandle pen(CreatePen(PS_SOLID, m_previewLinePixels, m_previewValues.borderColour));
    // The colour 0xFFFFFFFF means no fill: no brush is created, and the stock hollow brush
    // selected below leaves the inside unpainted.
    BrushHandle fill(m_previewValues.fillColour == 0xFFFFFFFF ? nullptr : CreateSolidBrush(m_previewValues.fillColour));
    const HGDIOBJ oldPen = SelectObject(dc, pen.get());
    const HGDIOBJ oldBrush = SelectObject(dc, fill ? static_cast<HGDIOBJ>(fill.get()) : GetStockObject(HOLLOW_BRUSH));
    if (m_cornerPixels != 0)
        RoundRect(dc, m_preview.left, m_preview.top, m_preview.right, m_preview.bottom, m_cornerPixels, m_cornerPixels);
    else
        Rectangle(dc, m_preview.left, m_preview.top, m_preview.right, m_preview.bottom);
    // The old objects go back before the pen and brush handles end their lives, because GDI
    // objects must not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

bool VRoundingFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND page = handle();
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(page, &paint);
        paintPreview(dc);
        EndPaint(page, &paint);
        result = 0;
        return true;
    }
    // The slider leads here, so the spin button is set from it; for WM_VSCROLL below it is the
    // other way round. Both cases go on to the common handling after the switch.
    case WM_HSCROLL: {
        const auto position = static_cast<int>(SendDlgItemMessageW(page, roundingSlider, TBM_GETPOS, 0, 0));
        m_cornerPixels = pixelsOf(position);
        SendDlgItemMessageW(page, roundingSpin, UDM_SETPOS32, 0, position);
        InvalidateRect(page, nullptr, TRUE);
        break;
    }
    case WM_VSCROLL:
        m_cornerPixels = pixelsOf(static_cast<int>(SendDlgItemMessageW(page, roundingSpin, UDM_GETPOS32, 0, 0)));
        followSpin();
        InvalidateRect(page, nullptr, TRUE);
        break;
    default: break;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            if (id != roundingEdit || code != EN_CHANGE)
                return;
            if (m_ignoreChange) {
                m_ignoreChange = false;
            } else {
                std::wstring text = itemText(page, roundingEdit);
                std::erase_if(text, [](wchar_t character) { return character == L' '; });
                // Set before updateData, because doDataExchange reads this flag to choose between
                // the mixed marker and parsing a number. An edit holding only spaces counts as
                // empty.
                m_blank = text.empty();
                updateData(true);
                followSpin();
            }
            InvalidateRect(page, nullptr, TRUE);
        }))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
