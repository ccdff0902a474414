// A combo box that shows one colour, as a swatch and the colour's name, and lets the user choose another from a popup
// of sixteen named colours or from the colour dialog. A picker of a dialog template is subclassed (it makes the combo
// box owner-drawn); its owner reads the chosen colour with `colour` and follows the notifications that it sends to its
// parent, wParam a colour and lParam the picker's control id (ColourPickerMessage, in ColourPickerMessages.h).
//
//     CColourPicker m_lineColour;                              // a member of the dialog, living as long as it
//     RETURN_IF_ERROR(m_lineColour.subclassItem(dialog, lineColourCombo));
//     m_lineColour.setColour(RGB(0, 0, 128));
//     ... on ColourPickerMessage::selectionEnded: use(m_lineColour.colour());
//
// The picker edits either its background colour (the default) or its text colour: `m_selectionMode` says which, and
// `colour` reads that one. The face always shows the current colour.
#pragma once

#include "ui/controls/colour/CColourPickerPopup.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/controls/colour/PickerColours.h"
#include "ui/controls/lists/CSComboBox.h"

namespace zentyr::ui {

enum class PickerSelection : int {
    textColour = 1,
    backgroundColour = 2,
};

class CColourPicker : public CSComboBox
{
public:
    CColourPicker();
    ~CColourPicker() override;

    /// When set, the picker's colour follows the hovered cell while the popup is open.
    bool m_trackSelection = false;
    PickerSelection m_selectionMode = PickerSelection::backgroundColour;

    /// Sets the background colour and repaints; noPickerColour only marks the picker as having no colour, and the
    /// face keeps showing the colour before.
    void setColour(COLORREF colour);
    void setTextColour(COLORREF colour);

    /// The colour that the selection mode edits.
    COLORREF colour() const
    {
        return m_selectionMode == PickerSelection::textColour ? m_textColour : m_backgroundColour;
    }
    COLORREF backgroundColour() const { return m_backgroundColour; }
    COLORREF textColour() const { return m_textColour; }
    bool hasNoColour() const { return m_noColour; }

    bool isPopupOpen() const { return m_popupOpen; }
    /// The open popup, or null.
    CColourPickerPopup* popup() const { return m_popup; }

    /// Makes a picker window of its own: a combo box, owner-drawn whatever the style says.
    Status create(DWORD style, const RECT& rect, HWND parent, int id);
    /// The style that a picker needs of its combo box.
    static DWORD pickerStyle(DWORD style) { return style | CBS_OWNERDRAWVARIABLE; }

    /// Opens the popup under the picker, as the drop-down button, F4, Down and Right do; nothing while it is open.
    void openPopup();

    /// Draws the face: the swatch of the current colour and its name.
    void drawItem(const DRAWITEMSTRUCT& item) const;

    bool preTranslateMessage(MSG& message) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    void afterSubclass() override;
    void afterLastMessage() override;

private:
    void repaint() const;
    void tellParent(ColourPickerMessage message, COLORREF colour) const;
    void storeColour(COLORREF colour);
    void closePopup();

    bool m_popupOpen = false;
    COLORREF m_backgroundColour;
    COLORREF m_textColour;
    bool m_noColour = false;
    CColourPickerPopup* m_popup = nullptr; // owns itself; abandoned when the picker goes first
};

} // namespace zentyr::ui
