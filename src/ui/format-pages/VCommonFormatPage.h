// The Common page of the Format Editor: the options that every report object has (suppress, alignment, keep
// together, close border, can grow, tool tip, rotation, CSS class, repeat on horizontal pages), the field options that
// every value type shares (suppress if duplicated, a string's maximum lines), a text's options, and the object's
// name. Its controls are rows of the format tables (FormatControls); what a row cannot say (the name, the maximum
// lines, which controls a kind shows, Can Grow following the rotation) is written here. It edits only the sheet's
// state record; the sheet makes the command.
#pragma once

#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <string>

namespace zentyr::ui {

class VCommonFormatPage final : public VFormatEditorPage
{
public:
    explicit VCommonFormatPage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;
    FormatControls& controls() { return m_controls; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isText() const;
    bool hasFieldFormat() const;
    bool showsStringLines() const;
    void loadExtras();
    void storeExtras();
    void applyEnableRules();
    void showFormulaButtons();
    void onControl(int id, int code);
    void onRotationChosen();
    void editFormula(int buttonId);
    /// Takes the name edit's name; refused, with its message, when another object has it or it is not a name.
    Status exchangeName(DataExchange& exchange);

    FormatControls m_controls;
    /// The maximum lines edit is empty: the stored maximum stays as it is.
    bool m_maxLinesEmpty = true;
    std::uint16_t m_maxLines = 0;
    int m_suppressBlankLines = BST_UNCHECKED;
};

} // namespace zentyr::ui
