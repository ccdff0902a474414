/*
 * Fills, searches and paints an owner-drawn combo box or list box whose entries carry a colour as
 * item data and a name as text. The methods that work on the box's entries go through send, which
 * picks the combo box or list box form of a message, so one set of methods serves both controls.
 * The last entry stands for "Custom" and is known by its position alone, so the standard colours
 * go in before chooseCustom is used, and a new custom colour is inserted just above that entry.
 * Measuring and painting are static and work from the structure that comes with the message.
 */
#include "ui/format-pages/VNamedColourComboBox.h"

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <string>

namespace zentyr::ui {
namespace {

struct NamedColour
{
    COLORREF colour;
    StringId name;
};

using namespace FormatPageText;

// A COLORREF keeps red in its low byte, so 0x000080 is a dark red and 0x800000 a dark blue. The
// "Custom" row must stay last, since findColour and isCustomChosen know it by position. Its white
// is a filler that findColour skips, so a search for white gives the row before it.
constexpr NamedColour standardColours[] = {
    {0x000000, colourBlack},  {0x000080, colourMaroon},  {0x008000, colourGreen}, {0x008080, colourOlive},
    {0x800000, colourNavy},   {0x800080, colourPurple},  {0x808000, colourTeal},  {0x808080, colourGray},
    {0xc0c0c0, colourSilver}, {0x0000ff, colourRed},     {0x00ff00, colourLime},  {0x00ffff, colourYellow},
    {0xff0000, colourBlue},   {0xff00ff, colourFuchsia}, {0xffff00, colourAqua},  {0xffffff, colourWhite},
    {0xffffff, colourCustom},
};

constexpr int itemHeight = 16;
constexpr int swatchInset = 2;
constexpr int swatchRight = 20;
constexpr int nameLeft = 24;
/// The palette flags of a colour value, which a swatch does not paint.
constexpr COLORREF paletteFlags = 0x06000000;
/// How far a disabled entry's background goes from the disabled colour towards white, in hundredths.
constexpr int disabledLightening = 30;

// Each part moves the given share of its distance to 255, fractions dropped: at 30 hundredths, 240
// becomes 240 + 15 * 30 / 100 = 244, and 255 stays as it is.
COLORREF lightened(COLORREF colour, int hundredths)
{
    const auto towardsWhite = [&](int part) { return part + (255 - part) * hundredths / 100; };
    return RGB(towardsWhite(GetRValue(colour)), towardsWhite(GetGValue(colour)), towardsWhite(GetBValue(colour)));
}

// The values are matched to the fields of NamedColourMessages by position, so both tables must
// keep the order of that struct.
constexpr NamedColourMessages comboMessages{CB_ADDSTRING,   CB_INSERTSTRING, CB_GETCOUNT, CB_GETITEMDATA,
                                            CB_SETITEMDATA, CB_GETCURSEL,    CB_SETCURSEL};
constexpr NamedColourMessages listMessages{LB_ADDSTRING,   LB_INSERTSTRING, LB_GETCOUNT, LB_GETITEMDATA,
                                           LB_SETITEMDATA, LB_GETCURSEL,    LB_SETCURSEL};

} // namespace

VNamedColourListBox::VNamedColourListBox(HWND box) : VNamedColourComboBox(box, listMessages) {}

LRESULT VNamedColourComboBox::send(UINT NamedColourMessages::* message, WPARAM wParam, LPARAM lParam) const
{
    // A null m_messages means a combo box: the public constructor leaves it null, and only the
    // list box hands over a table.
    return SendMessageW(m_box, (m_messages ? *m_messages : comboMessages).*message, wParam, lParam);
}

void VNamedColourComboBox::addStandardColours() const
{
    for (const NamedColour& named : standardColours)
        addColour(named.colour, loadString(named.name));
}

int VNamedColourComboBox::addColour(COLORREF colour, std::wstring_view name) const
{
    // A string_view need not end in a null character, which the message requires, hence the copy.
    const std::wstring text(name);
    const auto index =
        static_cast<int>(send(&NamedColourMessages::addString, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // A negative index means that the box did not take the entry, so there is none to give the
    // colour to.
    if (index >= 0)
        send(&NamedColourMessages::setItemData, static_cast<WPARAM>(index), static_cast<LPARAM>(colour));
    return index;
}

int VNamedColourComboBox::findColour(COLORREF colour) const
{
    const auto count = static_cast<int>(send(&NamedColourMessages::getCount));
    // The last entry is "Custom", whose colour stands for none.
    for (int index = 0; index + 1 < count; ++index)
        if (static_cast<COLORREF>(send(&NamedColourMessages::getItemData, static_cast<WPARAM>(index))) == colour)
            return index;
    return -1;
}

int VNamedColourComboBox::selectColour(COLORREF colour) const
{
    // An index of -1 makes the box clear its choice, which serves both noColour and a colour that
    // is not listed.
    const int index = colour == noColour ? -1 : findColour(colour);
    send(&NamedColourMessages::setCurSel, static_cast<WPARAM>(index));
    return index;
}

COLORREF VNamedColourComboBox::chosenColour() const
{
    const auto index = send(&NamedColourMessages::getCurSel);
    if (index < 0 || isCustomChosen())
        return noColour;
    return static_cast<COLORREF>(send(&NamedColourMessages::getItemData, static_cast<WPARAM>(index)));
}

bool VNamedColourComboBox::isCustomChosen() const
{
    const auto index = send(&NamedColourMessages::getCurSel);
    // The test for a negative index matters in an empty box, where -1 + 1 would equal the count of
    // 0.
    return index >= 0 && index + 1 == send(&NamedColourMessages::getCount);
}

int VNamedColourComboBox::chooseCustom(COLORREF colour) const
{
    int index = findColour(colour);
    if (index < 0) {
        // Inserting at the index of the last entry pushes "Custom" down, so it stays last. In an
        // empty box the count gives -1, which is raised to 0. An insertion by index is not sorted,
        // even in a sorted box.
        const auto custom = static_cast<int>(send(&NamedColourMessages::getCount)) - 1;
        const std::wstring name = loadString(FormatPageText::colourCustom);
        index = static_cast<int>(send(&NamedColourMessages::insertString, static_cast<WPARAM>(std::max(custom, 0)),
                                      reinterpret_cast<LPARAM>(name.c_str())));
        send(&NamedColourMessages::setItemData, static_cast<WPARAM>(index), static_cast<LPARAM>(colour));
    }
    send(&NamedColourMessages::setCurSel, static_cast<WPARAM>(index));
    return index;
}

void VNamedColourComboBox::measureItem(MEASUREITEMSTRUCT& measure)
{
    measure.itemHeight = itemHeight;
}

void VNamedColourComboBox::drawItem(const DRAWITEMSTRUCT& draw)
{
    const HDC dc = draw.hDC;
    // Disabled wins over selected, both for the background and for the text.
    const bool disabled = (draw.itemState & ODS_DISABLED) != 0;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const COLORREF back = disabled   ? lightened(GetSysColor(COLOR_BTNFACE), disabledLightening)
                          : selected ? GetSysColor(COLOR_HIGHLIGHT)
                                     : GetSysColor(COLOR_WINDOW);
    BrushHandle backBrush(CreateSolidBrush(back));
    FillRect(dc, &draw.rcItem, backBrush.get());
    // An item number of -1 is sent for a box without an item to draw; the background is all it
    // gets.
    if (draw.itemID == static_cast<UINT>(-1))
        return;

    const auto colour = static_cast<COLORREF>(draw.itemData) & ~paletteFlags;
    // In a row 16 pixels high the swatch is 18 wide and 12 high, and the name starts 4 pixels to
    // its right.
    RECT swatch{draw.rcItem.left + swatchInset, draw.rcItem.top + swatchInset, draw.rcItem.left + swatchRight,
                draw.rcItem.bottom - swatchInset};
    BrushHandle swatchBrush(CreateSolidBrush(colour));
    FillRect(dc, &swatch, swatchBrush.get());
    BrushHandle frame(CreateSolidBrush(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT)));
    FrameRect(dc, &swatch, frame.get());

    wchar_t name[64]{};
    SendMessageW(draw.hwndItem, draw.CtlType == ODT_LISTBOX ? LB_GETTEXT : CB_GETLBTEXT, draw.itemID,
                 reinterpret_cast<LPARAM>(name));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutW(dc, draw.rcItem.left + nameLeft, draw.rcItem.top + swatchInset, name, lstrlenW(name));
}

bool VNamedColourComboBox::answerOwnerDraw(UINT message, LPARAM lParam, LRESULT& result)
{
    if (message == WM_DRAWITEM)
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    else if (message == WM_MEASUREITEM)
        measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    else
        return false;
    result = TRUE;
    return true;
}

int VNamedColourComboBox::compareColours(COLORREF first, COLORREF second)
{
    const auto sum = [](COLORREF colour) { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour); };
    if (sum(first) != sum(second))
        return sum(first) < sum(second) ? -1 : 1;
    // The unary plus turns each lambda into a plain function pointer, which gives the list a
    // single element type. Pure blue and pure red both add up to 255, so blue is compared first
    // and sorts ahead. The high byte is not looked at.
    for (const auto part : {+[](COLORREF c) { return GetBValue(c); }, +[](COLORREF c) { return GetGValue(c); },
                            +[](COLORREF c) { return GetRValue(c); }})
        if (part(first) != part(second))
            return part(first) > part(second) ? -1 : 1;
    return 0;
}

} // namespace zentyr::ui
