// The pages of the Section Expert (VFormatSectionSheet.h): Common, always shown; Color, for a line that has a section;
// Layout, for the details' line of a report in columns. Each loads the selected line's working copy of its options,
// tells the sheet whether the user changed anything, and saves into the line before the sheet moves on.
#pragma once

#include "framework/Handles.h"
#include "model/RDReportKindLayout.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/controls/buttons/FormulaButtonFace.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/dialogs/ControlBindings.h"

#include <windows.h>

namespace zentyr {
class RDSectionOptions;
}

namespace zentyr::ui {

class VFormatSectionSheet;
struct VSectionListEntry;

/// What the pages of the sheet share: their line and whether they changed it.
class VFormatSectionPage : public CSPropertyPage
{
public:
    VFormatSectionPage(VFormatSectionSheet& sheet, unsigned templateId) : CSPropertyPage(templateId), m_sheet(sheet) {}

    virtual void load(VSectionListEntry& entry) = 0;
    virtual void save(VSectionListEntry& entry) = 0;

    bool isChanged() const { return m_changed; }
    /// Neither the line nor its area is read-only.
    void setEditable(bool editable) { m_editable = editable; }

protected:
    bool onSetActive() override;
    /// Shows in bold whether the button's formula is set.
    void showFormulaButton(int buttonId, bool set);

    VFormatSectionSheet& m_sheet;
    VSectionListEntry* m_entry = nullptr;
    bool m_changed = false;
    bool m_editable = true;

private:
    FormulaButtonFace m_formulaFace;
};

class VFormatSectionCommonPage final : public VFormatSectionPage
{
public:
    explicit VFormatSectionCommonPage(VFormatSectionSheet& sheet);

    void load(VSectionListEntry& entry) override;
    void save(VSectionListEntry& entry) override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showEntry();
    void enableControls();
    void showFormulaButtons();
    void onMultiColumn();
    void editFormula(int buttonId);

    BoundControls<RDSectionOptions> m_controls;
    bool m_multiColumn = false;
};

class VFormatSectionColourPage final : public VFormatSectionPage
{
public:
    explicit VFormatSectionColourPage(VFormatSectionSheet& sheet);

    void load(VSectionListEntry& entry) override;
    void save(VSectionListEntry& entry) override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showColour();

    CColourPicker m_picker;
    COLORREF m_backColour = 0;
};

class VFormatSectionLayoutPage final : public VFormatSectionPage
{
public:
    explicit VFormatSectionLayoutPage(VFormatSectionSheet& sheet);

    void load(VSectionListEntry& entry) override;
    void save(VSectionListEntry& entry) override;
    const RDReportKindLayout& layout() const { return m_layout; }
    /// Reads and checks the page's values, as OK on this page does.
    bool takeValues() { return updateData(true); }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showCounts();
    void onLengthEdited(int id);

    RDReportKindLayout m_layout;
    bool m_filling = false;
};

} // namespace zentyr::ui
