// The Subreport Links dialog, and the Link tab of the Insert Subreport dialog: the fields of the containing report
// whose values go into each subreport, the subreport parameter that takes each value, and the subreport field that
// the subreport's record selection compares with it.
//
// Nothing changes while the page is open. Its rows (`VLinkListItem`, designer/links) are worked out into one
// "Change Subreport Links" command group when the user presses OK, which the caller runs through the document's
// history:
//
//     std::unique_ptr<CSCommandGroup> links;
//     RETURN_IF_ERROR(showLinksDialog(parent, report, chosenObject, links));
//     if (links) RETURN_IF_ERROR(history.execute(std::move(links)));
//
// Embedded in the Insert Subreport dialog the page works in insert mode, for a subreport document that has no object
// yet: its rows are carried between visits as `VLinkSpec`s (importLinkSpecs, exportLinkSpecs), and the sheet asks it
// for the new subreport's commands at the end (makeInsertCommands). There OK and Cancel belong to the sheet.
#pragma once

#include "designer/links/SubreportLinkRows.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/dialogs/VWizardPageDialog.h"
#include "ui/link-dialogs/VFieldComboBox.h"
#include "ui/link-dialogs/VLinkListBox.h"
#include "ui/link-dialogs/VParameterComboBox.h"
#include "ui/link-dialogs/VSubreportComboBox.h"

#include <memory>
#include <span>
#include <vector>

namespace zentyr {
class CSCommandGroup;
class RDReportObject;
} // namespace zentyr

namespace zentyr::ui {

class VSubreportLinksPage final : public VWizardPageDialog
{
public:
    enum class Mode { dialog, embedded };

    /// The dialog shows the subreports of `mainReport`, starting with `chosen` when it is one. Embedded, the page uses
    /// the template without buttons and stays its owner's.
    VSubreportLinksPage(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen, Mode mode = Mode::dialog);
    ~VSubreportLinksPage() override;

    /// After OK: the "Change Subreport Links" group, or null when nothing changes.
    std::unique_ptr<CSCommandGroup> takeCommandGroup() { return std::move(m_group); }

    /// Enters insert mode for the new subreport document, with rows made from the specs.
    bool importLinkSpecs(RDReportDocument& subreport, std::span<const VLinkSpec> specs);
    /// The rows described by names.
    bool exportLinkSpecs(std::vector<VLinkSpec>& specs) const;
    /// The commands that link the new subreport document: null when there are no rows. False only when the group
    /// could not be made.
    bool makeInsertCommands(std::unique_ptr<CSCommandGroup>& group);
    /// Drops the rows and forgets the subreport being inserted.
    void leaveInsertMode();
    /// The subreport being inserted, or null.
    RDReportDocument* insertDocument() const { return m_insertDocument; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Controls;

    bool handleCommand(int id, int code);
    Status createFieldTree();
    void fillSubreports();
    std::vector<RDSubreportObject*> subreportObjects() const;
    RDReportDefinition* chosenSubreport() const;
    bool isOfChosenSubreport(const VLinkListItem& row) const;
    void showRows();
    void addField();
    void removeRow();
    void refreshRowControls();
    void fillSelectFields(VLinkListItem* row, RDReportDefinition& subreport);
    void updateControls();
    void onParameterChanged();
    void onCheckClicked();
    void onSelectFieldChanged();
    void takeSelectField(VLinkListItem& row, const LinkChoice* choice);
    bool apply();

    RDReportDefinition& m_mainReport;
    RDSubreportObject* m_initialObject;
    RDReportDocument* m_insertDocument = nullptr;
    Mode m_mode;
    bool m_checked = false;
    std::unique_ptr<CSCommandGroup> m_group;
    VFieldTreeBuilder m_fields;
    LinkRows m_rows;
    std::unique_ptr<Controls> m_controls;
};

/// Runs the Subreport Links dialog for the subreports of `mainReport`. `links` is the group of the changes after OK,
/// null after Cancel or when nothing changes.
Status showLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                       std::unique_ptr<CSCommandGroup>& links);

} // namespace zentyr::ui
