// The Chart Color Format Expert: the colour rules of a chart, in order, each a condition on one field and the colour
// that the chart's risers take while it holds. The dialog edits copies of the style's rules; OK gives the style the
// edited copies, Cancel drops them.
//
//     if (openChartColorFormatExpert(style, currentDefinition, sheet)) ... the style holds the new rules
#pragma once

#include "fields/ValueType.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/highlighting/VHighlightingExpert.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {
class RDChartStyle;
class RDValueGridDefinitionBase;
} // namespace zentyr

namespace zentyr::ui {

/// What a typed value of a field of this type may hold; for the other types the text as it stands.
std::wstring allowedValueCharacters(ValueType type, std::wstring_view text);
/// The message for a typed whole number of an integer type that is none or lies outside the type's bounds; nothing
/// for a fitting one and for the other types.
std::optional<std::wstring> integerValueProblem(ValueType type, std::wstring_view text);

class VChartColorFormatExpertDialog final : public CSResizeDialog
{
public:
    /// `definition` is the chart's data as the expert describes it, or null.
    VChartColorFormatExpertDialog(RDChartStyle& style, const RDValueGridDefinitionBase* definition, HWND parent);
    ~VChartColorFormatExpertDialog() override;

    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    using Rules = std::vector<std::unique_ptr<ChartHighlightingItem>>;

    void fillValueOf();
    void addValueOf(RDFieldDefinition* field);
    void fillOperators(ValueType type);
    int selection() const;
    ChartHighlightingItem* selectedRule() const;
    RDFieldDefinition* valueOfField(int entry) const;
    void chooseField(RDFieldDefinition* field);
    void showValueControls(int op);
    int lowerControl() const { return m_fromLists ? chartColourLowerPicker : chartColourLowerEdit; }
    int upperControl() const { return m_fromLists ? chartColourUpperPicker : chartColourUpperEdit; }
    void refreshEntries();
    void enableControls();
    void showRule();
    void showColour(COLORREF colour);
    /// The value at a position of the field's sample values.
    std::unique_ptr<HighlightingValue> listedValue(int position) const;
    /// A typed text as a value of the field's type; null, with the message, when it is none.
    std::unique_ptr<HighlightingValue> typedValue(const std::wstring& text, std::wstring& problem) const;
    void setRuleValue(bool lower, std::unique_ptr<HighlightingValue> value);
    void redrawSelected() const;
    /// Reads the value control again; false, with the message and the focus on the control, when it holds none.
    bool checkValue(bool lower);
    bool checkPending();
    void onNew();
    void onRemove();
    void onMove(int by);
    void onDrop(int from, int onto);
    void onSelectRule();
    void onValueOfChosen();
    void onOperatorChosen();
    void onValueChosen(int id);
    void onValueTyped(int id);
    void onColourChosen();
    void drawEntry(const DRAWITEMSTRUCT& draw) const;

    RDChartStyle& m_style;
    const RDValueGridDefinitionBase* m_definition;
    Rules m_rules;
    std::vector<RDFieldDefinition*> m_valueOf;
    VFieldValueList m_values;
    VHighlightingList m_list;
    CSImageButton m_up;
    CSImageButton m_down;
    ValueType m_type = ValueType::unknown;
    bool m_fromLists = true;
    bool m_lowerAccepted = true;
    bool m_upperAccepted = true;
    bool m_validateOnFocusLoss = true;
    bool m_loading = false;
    int m_previous = -1;
};

/// Runs the expert on the style; true when the user pressed OK. The report's database connections are opened first:
/// where they cannot be, the dialog does not open.
bool openChartColorFormatExpert(RDChartStyle& style, const RDValueGridDefinitionBase* definition, HWND parent);

} // namespace zentyr::ui
