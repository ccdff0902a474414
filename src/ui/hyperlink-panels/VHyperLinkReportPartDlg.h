// The panel of the Hyperlink page for a hyperlink to another report object: where the link leads, as three texts —
// the report ("Select From": empty for this report, a report file's path, or a server's report URI), the object's name
// and the data context — with the report's title beside them. The page makes it a child of its own, tells it whether a
// copied report part can be pasted and whether that part comes from another report, and `initialise`s it with the
// object state; on OK it asks `getKind` and lets `apply` write the texts into the state's report-part link.
//
// Paste Link takes the copied part's object name, report and one of its data contexts (the menu chooses which). The
// design-view context of a part from another report names fields of that report: the user pairs each with a field of
// this one (Report Part Map Fields), and the context becomes a formula over this report's fields. The formula buttons
// edit a text as a formula in the workshop: one that is no formula opens as a string literal, and a formula that is
// one literal comes back as its text.
#pragma once

#include "formats/HyperlinkType.h"
#include "ui/controls/buttons/CSDropDownButton.h"
#include "ui/dialogs/CSDialog.h"

#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportPartLink;
} // namespace zentyr

namespace zentyr::ui {

class VFormatObjectState;

class VHyperLinkReportPartDlg final : public CSDialog
{
public:
    VHyperLinkReportPartDlg();

    void setPasteAvailable(bool available) { m_pasteAvailable = available; }
    void setLinkFromAnotherReport(bool another) { m_fromAnotherReport = another; }
    /// Shows the state's link when its hyperlink leads to a report object, and offers what can be pasted.
    void initialise(VFormatObjectState* state, RDFieldManager* fields);
    /// A command of the Paste Link menu, or -1 for the button itself.
    void paste(int command);
    /// None when the three texts are empty; a server's report part by its URI's prefix; else another report object.
    HyperlinkType getKind() const;
    /// Writes the texts into the state's link (an empty object name empties all three). True when they changed.
    bool apply();
    /// "<Current Report>" for an object of this report, empty for a server's report, else the report file's title
    /// (its name when it has none; empty when it cannot be read).
    std::wstring getReportTitle() const;

    /// The context formula of a data context whose field names are braced, from its first "+" on: a "/" piece and the
    /// field (CStr of one that is not a string) for each.
    std::wstring contextFormula(const std::wstring& context) const;
    /// The field names that a copied data context names in braces after its first "+", each once.
    static std::vector<std::wstring> contextFieldNames(const std::wstring& context);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void collectReportFields();
    bool needsMapping() const;
    bool hasFieldsForContext() const;
    void showTexts();
    void readTexts();
    /// The edit's text as a formula in the workshop (a text that is no formula as a string literal); its text after.
    void editAsFormula(int editId);

    std::wstring m_selectFrom;
    std::wstring m_objectName;
    std::wstring m_dataContext;
    std::wstring m_reportTitle;
    bool m_pasteAvailable = false;
    bool m_fromAnotherReport = false;
    bool m_reportFieldsCollected = false;
    bool m_contextFieldsParsed = false;
    CSDropDownButton m_pasteButton;
    VFormatObjectState* m_state = nullptr;
    RDFieldManager* m_fields = nullptr;
    std::vector<std::wstring> m_contextFieldNames;
    std::vector<std::wstring> m_reportFieldNames;
};

} // namespace zentyr::ui
