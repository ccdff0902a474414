// The drill-down panel of the Hyperlink page: which fields a drill-down into the next lower part of the report shows,
// and in what order. The page offers the fields by section (a category each); the user moves them into the display
// tree with the arrow buttons, a double click or a drag, and orders them with Up and Down. The display tree holds the
// fields of one section only: a field of another section replaces the whole choice.
//
// The choice is stored as the field names joined by ";" in the object name of the state's report-part link, whose
// report and data context stay empty.
//
//     VHyperLinkReportPartDrillDown panel;
//     panel.setFieldSource(&categories);
//     panel.setPasteAvailable(copiedPartAvailable);
//     panel.setHyperlink(state);
//     panel.create(page);
//     panel.setReadOnly(!editable);
//     ...
//     panel.apply(); // on OK
#pragma once

#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/dialogs/CSDialog.h"

#include <string>
#include <vector>

namespace zentyr::ui {

class VFormatObjectState;

/// The fields that a drill-down can show, by section: the section's name and the names of its objects.
struct DrillDownCategory
{
    std::wstring name;
    std::vector<std::wstring> fields;
};
using DrillDownList = std::vector<DrillDownCategory>;

class VHyperLinkReportPartDrillDown : public CSDialog
{
public:
    /// Item data of the available tree.
    static constexpr LPARAM categoryData = 0;
    static constexpr LPARAM fieldData = 1;
    /// The trees' images.
    static constexpr int fieldImage = 2;
    static constexpr int categoryImage = 7;

    VHyperLinkReportPartDrillDown();

    /// The categories offered; not owned, set before the window is made.
    void setFieldSource(const DrillDownList* source) { m_source = source; }
    void setPasteAvailable(bool available) { m_pasteAvailable = available; }
    /// Takes the state's drill-down choice, when its hyperlink is a drill-down that has a report-part link.
    void setHyperlink(VFormatObjectState* state);
    /// Writes the displayed fields into the state's link and marks it changed; false when it already held them.
    bool apply();
    /// The copied report part's object name, read as a list of fields, replaces the displayed ones.
    void paste();
    void setReadOnly(bool readOnly);

    /// The ";"-separated names being edited, as the display tree last showed them or as they were set.
    const std::wstring& fieldList() const { return m_fieldList; }

    /// Ctrl+V in the panel pastes.
    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void endDrag();
    virtual void beginDrag(HWND sourceTree, HTREEITEM item);
    virtual void dragCursor(HWND sourceTree, HWND targetWindow);

private:
    void fillAvailableTree();
    void showFieldList();
    /// Adds an available field at a place among the displayed ones: 0 first, -1 last, else after the item of that
    /// depth-first index less one.
    void addField(HTREEITEM available, int position);
    HTREEITEM insertDisplayed(const std::wstring& text, int position);
    bool isDisplayed(const std::wstring& text) const;
    void emptyDisplayTree();
    std::wstring buildFieldList() const;

    void addSelected();
    void addAll();
    void removeSelected();
    void removeAll();
    void moveSelected(int step);
    void enforceSingleCategory(CSTreeCtrl& tree, HTREEITEM clicked);
    void collapseOthers(HTREEITEM expanded);
    void updateControls();

    void dragOver(POINT screen);
    void drop(POINT screen);
    HTREEITEM lastDisplayedField() const;

    CSImageButton m_up;
    CSImageButton m_down;
    CSTreeCtrl m_displayTree;
    CSTreeCtrl m_availableTree;
    VFormatObjectState* m_state = nullptr;
    bool m_pasteAvailable = false;
    bool m_readOnly = false;
    HWND m_dragSource = nullptr;
    bool m_dragging = false;
    HTREEITEM m_dragItem = nullptr;
    std::wstring m_fieldList;
    HCURSOR m_moveCursor = nullptr;
    HCURSOR m_dropCursor = nullptr;
    HCURSOR m_removeCursor = nullptr;
    const DrillDownList* m_source = nullptr;
    HTREEITEM m_category = nullptr;
};

} // namespace zentyr::ui
