// An owner-drawn push button that shows a bitmap of the module and optionally a caption with a mnemonic. Attached to
// a push button of a dialog template, it reads its configuration from the button's text: option letters, the name of
// the bitmap resource and the caption, separated by semicolons.
//
//     "L;#16962;&Print"      the picture at the left, "Print" right of it with P underlined
//
// It lays out picture and caption, sizes itself to them unless told to keep its size, draws its 3-D or flat edge, its
// pressed, checked and disabled look and the focus rectangle, and can take the mouse and the space bar itself.
//
//     CSImageButton print;
//     if (!print.attach(printId, dialog)) ... // no bitmap: the button stays blank
//
// Option letters, in either case: I transparent picture, M opaque; L picture left of the caption, R right, T above,
// B below; D the caption keeps its white space; U the frame surrounds only the picture; X never drawn pressed,
// disabled or focused; A the button takes mouse and space bar itself; C rounded corners; W the frame 2 pixels larger;
// N no edge; Z shrink to the content; F no background fill; O an outline; P then up to five numbers: the cell of the
// bitmap (mode, width, height and two positions).
#pragma once

#include "framework/Handles.h"
#include "ui/controls/buttons/CSBitmapPainter.h"
#include "ui/window/Window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr::ui {

/// The layout and behaviour bits of an image button. The low four bits are its look.
namespace ImageButtonStyle {
constexpr std::uint32_t lookMask = 0xF;
constexpr std::uint32_t normalLook = 1, flatLook = 2;
constexpr std::uint32_t imageAbove = 0x10, imageBelow = 0x20, imageLeft = 0x40, imageRight = 0x80;
constexpr std::uint32_t positions = imageAbove | imageBelow | imageLeft | imageRight;
constexpr std::uint32_t noPressedOffset = 0x100;
constexpr std::uint32_t noFocusRect = 0x200;
constexpr std::uint32_t keepSize = 0x400;
constexpr std::uint32_t noEdge = 0x4000;
constexpr std::uint32_t widerFrame = 0x8000;
constexpr std::uint32_t roundedCorners = 0x10000;
constexpr std::uint32_t noFill = 0x20000;
constexpr std::uint32_t outline = 0x40000;
constexpr std::uint32_t ownInput = 0x80000;
constexpr std::uint32_t plain = 0x100000; ///< never pressed, disabled or focused
constexpr std::uint32_t frameImageOnly = 0x200000;
constexpr std::uint32_t keepCaptionSpace = 0x400000;
constexpr std::uint32_t initial = normalLook | keepSize;
} // namespace ImageButtonStyle

/// The parts of a button text.
struct ImageButtonText
{
    std::wstring options;
    std::wstring bitmapName;
    std::wstring caption;
};
ImageButtonText splitImageButtonText(std::wstring_view text);

class CSImageButton : public Window
{
public:
    explicit CSImageButton(std::uint32_t style = ImageButtonStyle::initial, const ButtonColours* colours = nullptr);

    /// Loads the module's bitmap of this name ("#16962" for a number), measures it and lays the button out; false
    /// when the resource is missing, or cannot be loaded (a message box then says so).
    virtual bool loadBitmap(std::wstring_view name);
    /// Subclasses the parent's control (with a parent), reads its styles and text and loads the bitmap that the text
    /// names; true when a bitmap is loaded.
    virtual bool attach(int controlId, HWND parent);
    virtual bool attachWithStyle(int controlId, HWND parent, std::uint32_t style, const ButtonColours* colours);
    /// Computes the rectangles, and resizes the window unless it keeps its size.
    virtual void recalcLayout();
    virtual void setStyle(std::uint32_t style, const ButtonColours* colours);
    virtual void setCell(const BitmapCell& cell) { m_cell = cell; }
    virtual void setToggle(bool toggle) { m_toggle = toggle; }
    virtual void setChecked(bool checked) { m_checked = checked; }
    virtual bool isToggle() const { return m_toggle; }
    virtual bool isChecked() const { return m_checked; }

    /// Draws as an owner-draw request asks.
    virtual void drawItem(const DRAWITEMSTRUCT& item);

    bool preTranslateMessage(MSG& message) override;

    std::uint32_t style() const { return m_style; }
    const std::wstring& bitmapName() const { return m_bitmapName; }
    const std::wstring& caption() const { return m_caption; }
    bool isTransparent() const { return m_transparent; }
    HBITMAP bitmap() const { return m_bitmap.get(); }
    const BitmapCell& cell() const { return m_cell; }
    const RECT& frameRect() const { return m_frame; }
    const RECT& buttonRect() const { return m_button; }
    const RECT& focusRect() const { return m_focus; }
    const RECT& imageRect() const { return m_image; }
    const RECT& textRect() const { return m_text; }
    bool isHovering() const { return m_hover; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

    /// Loads a bitmap resource as the button's pictures are loaded: null when missing or unloadable (the latter says
    /// so in a message box).
    BitmapHandle loadButtonBitmap(std::wstring_view name) const;
    /// Tells the parent that the button was pressed.
    void notifyClicked() const;
    /// Lays out with the picture taken as this much wider (room for a drop-down arrow).
    void layout(int extraImageWidth);
    COLORREF colourOf(ButtonColour which) const { return m_colours[static_cast<std::size_t>(which)]; }
    void pressWithMouse();
    void releaseMouse(LPARAM point, WPARAM keys);

    RECT m_image{};

private:
    void applyOptions(std::wstring_view options);
    void layoutHorizontally(SIZE image, SIZE text);
    void layoutVertically(SIZE image, SIZE text);
    void layoutFrames();
    void onMouseMove();

    bool m_hover = false;
    std::wstring m_bitmapName;
    std::wstring m_caption;
    BitmapHandle m_bitmap;
    bool m_transparent = false;
    std::uint32_t m_style;
    ButtonColours m_colours;
    DWORD m_windowStyle = 0;
    DWORD m_extendedStyle = 0;
    BitmapCell m_cell;
    RECT m_frame{}, m_button{}, m_focus{}, m_text{};
    bool m_toggle = false;
    bool m_checked = false;
};

} // namespace zentyr::ui
