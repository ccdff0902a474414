// The Section Expert: a property sheet whose left side is the list of a report's areas and sections (VSectionList.h),
// with Insert, Delete, Merge and the two move buttons over it, and whose pages show the options of the selected line.
// Nothing reaches the report while it is open: after OK the caller makes one "Format Section" command of the list's
// edits and lines, the multiple-column flag and the layout copy.
//
//     VFormatSectionSheet sheet(loadString(SectionExpertText::caption), owner);
//     RETURN_IF_ERROR(sheet.buildSectionList(report, section));
//     if (sheet.doModal() == IDOK) ... sheet.list().changes(), sheet.list().formats(), sheet.multiColumn() ...
#pragma once

#include "formula/FormatPropertyId.h"
#include "model/RDReportKindLayout.h"
#include "fields/FieldUse.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/section-expert/VFormatSectionPages.h"
#include "ui/section-expert/VSectionList.h"

#include <windows.h>

#include <memory>
#include <string>

namespace zentyr {
class CSCommand;
class RDFieldManager;
class RDReportDocument;
class RDFormulaFieldDefinition;
class RDReportDefinition;
class RDSection;
} // namespace zentyr

namespace zentyr::ui {

class VFormatSectionSheet final : public CSPropertySheet
{
public:
    VFormatSectionSheet(std::wstring caption, HWND parent);
    ~VFormatSectionSheet() override;

    /// Fills the list from the report and selects the line of `wanted` (the first one without).
    Status buildSectionList(RDReportDefinition& report, const RDSection* wanted);
    void setFieldManager(RDFieldManager* fields) { m_fields = fields; }

    bool isMultiColumn() const { return m_multiColumn; }
    bool isLabels() const { return m_labels; }
    RDReportDefinition* report() const { return m_report; }

    // For the pages.

    /// Adds the page at the end of the tabs, or takes it out.
    void showPage(VFormatSectionPage& page, bool shown);
    bool isShown(const VFormatSectionPage& page) const { return pageIndex(page) >= 0; }
    VFormatSectionColourPage& colourPage() { return m_colourPage; }
    VFormatSectionLayoutPage& layoutPage() { return m_layoutPage; }
    /// Keeps a page right of the list.
    void positionPage(HWND page) const;
    /// OK is possible unless labels in columns have no size.
    void updateOKButton(bool multiColumn, bool labels, const RDReportKindLayout& layout);
    /// Opens the formula workshop on a condition formula of the selected line. `formula` is the line's, which the
    /// workshop may make, or leave without text, which makes it none. False when the workshop could not open.
    bool editConditionFormula(HWND page, FormulaResultKind kind, FormatPropertyId property,
                              RDFormulaFieldDefinition*& formula);
    void setAreaReadOnlyOfSections(bool readOnly) { m_list.setAreaReadOnlyOfSections(readOnly); }
    void setMultiColumn(bool multiColumn);
    RDReportKindLayout& layoutCopy() { return m_layout; }
    void noteLayoutChanged() { m_multiColumnChanged = true; }

    // What OK leaves for the caller.

    const VSectionList& list() const { return m_list; }
    bool multiColumn() const { return m_multiColumn; }
    const RDReportKindLayout& layout() const { return m_layout; }

protected:
    void onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void placeControls();
    void refillList();
    void loadSelected();
    /// Saves the selected line when a page has changed it.
    void saveSelected();
    void updateButtons();
    void onSelectionChange();
    void onEdit(int buttonId);
    bool onOK();

    VFormatSectionCommonPage m_commonPage;
    VFormatSectionColourPage m_colourPage;
    VFormatSectionLayoutPage m_layoutPage;
    VSectionList m_list;
    RDReportDefinition* m_report = nullptr;
    RDFieldManager* m_fields = nullptr;
    RDReportKindLayout m_layout;
    bool m_multiColumn = false;
    bool m_labels = false;
    bool m_multiColumnChanged = false;
    bool m_structureChanged = false;
    HWND m_listBox = nullptr;
    CSImageButton m_moveUp;
    CSImageButton m_moveDown;
    /// The use that the workshop counted for the sheet, kept while the line's options may still need the formula.
    FieldUse m_editedFormula;
};

/// The Section Expert over the document's report, opened on a section; after OK the "Format Section" command.
Status runSectionExpert(RDReportDocument& document, HWND owner, const RDSection* section,
                        std::unique_ptr<CSCommand>& command);

} // namespace zentyr::ui
