// The Highlighting Expert: the highlighting items of one field object, in priority order, each a condition on a value
// and the font style, font colour, background and border that the object takes while it holds. The dialog works on
// clones of the object's items; after OK it hands back the edited list, which the caller gives the object.
//
//     VHighlightingExpert expert(object, owner, object.getHighlightingItems());
//     if (expert.doModal() == IDOK) ... expert.takeResult()
#pragma once

#include "fields/FieldUse.h"
#include "formats/highlighting/HighlightingItem.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/window/Window.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldObject;
class RDGridObject;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// The list of entries, whose entries are dragged to a new place: dropped on an entry, one goes after it.
class VHighlightingList final : public Window
{
public:
    /// Told the entry dragged and the entry that it was dropped on.
    std::function<void(int from, int onto)> onDrop;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int entryAt(LPARAM point) const;

    int m_pressed = -1;
    POINT m_pressPoint{};
    bool m_dragging = false;
};

class VHighlightingExpert final : public CSResizeDialog
{
public:
    VHighlightingExpert(RDFieldObject& object, HWND parent, const HighlightingItems& input);
    ~VHighlightingExpert() override;

    /// After OK: the edited items in priority order.
    HighlightingItems takeResult() { return std::move(m_result); }

    /// The text of an entry: "value >= 10", "10 <= value <= 20", ...
    static std::wstring conditionText(const HighlightingItem& item);

    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int selection() const;
    HighlightingItem* selectedItem() const;
    void fillValueOf();
    void fillGridValueOf(const RDGridObject& grid, const std::function<void(const std::wstring&, LPARAM)>& add);
    void fillOperators(ValueType type);
    void fillColours();
    void loadSelected();
    void refreshEntries();
    void enableEditor(bool enabled);
    void showUpperValue(HighlightOperator op);
    void exchangeOperatorAndUpperValue();
    void updateButtons();
    bool pickerMode() const { return m_pickerMode; }
    int lowerControl() const;
    int upperControl() const;
    ValueType comparedType(const HighlightingItem& item) const;
    void onNew();
    void onRemove();
    void onMove(int by);
    void onDrop(int from, int onto);
    void onValueOfChanged();
    void onColourChosen(int id);
    /// `chosen`: the value was chosen in a picker's list rather than typed.
    void onValueTyped(int id, bool chosen = false);
    /// Turns the control's text into a value of the compared type; false, with the message, when it is none.
    bool checkValue(int id);
    bool validatePending();
    /// The value control takes the focus with its whole text selected.
    void focusValueControl(int id) const;
    void drawEntry(const DRAWITEMSTRUCT& draw) const;
    void drawSample(HDC dc, const RECT& area, const HighlightingItem& item, const wchar_t* text) const;
    std::unique_ptr<HighlightingItem> itemForValueOf(int entry, const HighlightingItem* from);

    RDFieldObject& m_object;
    const HighlightingItems& m_input;
    HighlightingItems m_items;
    HighlightingItems m_result;
    std::vector<FieldHold> m_heldFields;
    VFieldValueList m_values;
    VHighlightingList m_list;
    CSImageButton m_up;
    CSImageButton m_down;
    ValueType m_comparedType = ValueType::unknown;
    bool m_lowerValid = true;
    bool m_upperValid = true;
    bool m_pickerMode = false;
    /// In a Japanese or Korean interface: the operator list stands where the upper value stands for a range.
    bool m_operatorInUpperPlace = false;
    bool m_loading = false;
    int m_valueOfChoice = 0;
    int m_shown = -1;
    /// The cross-tab that holds the object, whose groups' values the items may compare.
    const RDGridObject* m_grid = nullptr;
};

/// Fills the combo box with the comparisons of a value of the type: a Boolean's "is equal to" and "is not equal to"
/// alone.
void fillHighlightingOperators(HWND combo, ValueType type);
/// Gives the focus to a control that holds a value, an edit box or a picker (a combo box that can be typed into), with
/// its whole text selected for typing again.
void focusValueControl(HWND control, bool picker);
/// Empties the list of conditions and gives it an entry for each text (an empty one where `drawn`, whose owner draws
/// the texts), wide enough to scroll to the widest beside the swatch of two entry heights; the chosen entry stays
/// chosen.
void refillConditionList(HWND list, std::span<const std::wstring> texts, bool drawn, int entryHeight);

/// The runner of the field object's Highlighting Expert: OK's "Highlighting" command.
Status runHighlightingExpert(DesignerDialogRequest& request);

} // namespace zentyr::ui
