// The Cross-Tab Expert's Customize Style tab: the column and row groups of the working description, each with its
// background colour, its alias for formulas and whether its subtotal and its label are suppressed, and the options of
// the whole grid. The description changes only when the page commits (the tab is left, or OK); a change of the look
// makes the sheet's style choice the custom style.
//
//     page.setDescription(&description);
//     if (!page.validateAlias() || !page.commit(styleChoice)) ... the tab is not left
#pragma once

#include "ui/controls/colour/CColourPicker.h"
#include "ui/grid-format/VGridGroupListBox.h"
#include "ui/dialogs/VWizardPageDialog.h"

#include <utility>
#include <vector>

namespace zentyr {
class VCrossTabDescription;
} // namespace zentyr

namespace zentyr::ui {

enum class GridStyle : std::int32_t;

class VCrossTabLayoutPage final : public VWizardPageDialog
{
public:
    explicit VCrossTabLayoutPage(HWND sheet);
    ~VCrossTabLayoutPage() override;

    void setDescription(VCrossTabDescription* description) { m_description = description; }

    /// The description into the page.
    void fill();
    /// The page into the description; false, with the message, when the indent is out of its range. A changed look
    /// makes `styleChoice` the custom style.
    bool commit(GridStyle& styleChoice);
    /// The alias typed for the chosen group: false, with the message and the group chosen again, when it is empty or
    /// another group's.
    bool validateAlias();
    /// While the mouse goes down on Cancel, the alias is not checked when it loses the focus.
    void setValidateAlias(bool validate) { m_validateAlias = validate; }
    /// Whether the sheet's style is the custom one as the tab is entered; a custom look is kept custom on commit.
    void setCustomized(bool customized) { m_customized = customized; }

protected:
    BOOL onInitDialog() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Flags
    {
        bool suppressSubtotal = false;
        bool suppressLabel = false;
    };
    struct Selection
    {
        VGridGroupListBox* list = nullptr;
        std::vector<Flags>* flags = nullptr;
        int index = -1;
        bool row = false;
        bool isGrandTotal = false;
        bool isInnermost = false;
    };

    Selection selected();
    void fillList(VGridGroupListBox& list, std::vector<Flags>& flags, bool rows);
    void updateGroupControls();
    void onSelectionChanged(bool rows);
    void onSuppressSubtotal();
    void onColourChosen(COLORREF colour);
    void onFormatGridLines();
    void enableDependents();
    void loadOptions();

    HWND m_sheet;
    VCrossTabDescription* m_description = nullptr;
    VGridGroupListBox m_rows;
    VGridGroupListBox m_columns;
    std::vector<Flags> m_rowFlags;
    std::vector<Flags> m_columnFlags;
    CColourPicker m_colour;
    bool m_customized = false;
    bool m_validateAlias = true;
    bool m_active = false;
};

} // namespace zentyr::ui
