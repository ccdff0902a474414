// The Hyperlink page of the Format Editor: what a click on the object in a viewer does — nothing, a web address, an
// e-mail, a file, the web or e-mail address that the object's field holds — with the address, its formula, a label and
// a hint for each kind. It edits the hyperlink kind, text and formula of the state's object format and clears the
// report-part link where another kind replaces it. A selection whose hyperlinks differ opens on the mixed kind, which
// left so changes none of them. A hyperlink to another report object is edited in the report-part panel, which the
// page shows over its lower group boxes, and so is a drill-down into the next lower part of the report in the
// drill-down panel, which lists the fields that the sheet found there.
#pragma once

#include "formats/HyperlinkType.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>
#include <string>

namespace zentyr::ui {

class VHyperLinkReportPartDlg;

class VHyperlinkFormatPage final : public VFormatEditorPage
{
public:
    explicit VHyperlinkFormatPage(VObjectPropertySheet& sheet);
    ~VHyperlinkFormatPage() override;

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;
    /// The path of the report, to which a chosen file is made relative.
    void setReportLocation(std::wstring location) { m_reportLocation = std::move(location); }
    /// Every object shows a string field: the field-value kinds apply.
    void setStringFields(bool all) { m_stringFields = all; }
    void setGrid(bool grid) { m_grid = grid; }
    void setReportPartsAllowed(bool allowed) { m_reportPartsAllowed = allowed; }
    /// What a drill-down from the objects can show; none when they cannot drill down.
    void setDrillDownList(DrillDownList list) { m_drillDownList = std::move(list); }

    /// The file's path from the report's folder ("..\" a level up), or the path itself when they share none.
    static std::wstring relativeToReport(const std::wstring& path, const std::wstring& reportLocation);
    /// The report-part panel, once the page's window exists.
    VHyperLinkReportPartDlg* reportPartPanel() const { return m_reportPart.get(); }
    VHyperLinkReportPartDrillDown* drillDownPanel() const { return m_drillDown.get(); }

    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    void onApply() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void load();
    /// The kind's radio alone is checked, however the kind was chosen.
    void checkKindRadio() const;
    void enableKinds();
    void showKind();
    void choose(HyperlinkType kind);
    void browse();
    void editFormula();
    void createReportPartPanel();
    void createDrillDownPanel();
    void placeOverGroups(HWND panel) const;
    /// The link's object is a field of a cross-tab in a group's section, which cannot drill down.
    bool linksGroupCrossTabField() const;
    bool isEditable() const;

    std::unique_ptr<VHyperLinkReportPartDlg> m_reportPart;
    std::unique_ptr<VHyperLinkReportPartDrillDown> m_drillDown;
    DrillDownList m_drillDownList;
    HyperlinkType m_kind = HyperlinkType::none;
    std::wstring m_text;
    std::wstring m_fieldName;
    std::wstring m_reportLocation;
    bool m_stringFields = false;
    bool m_grid = false;
    bool m_reportPartsAllowed = true;
    bool m_generatedFormula = false;
    bool m_invalidData = false;
};

} // namespace zentyr::ui
