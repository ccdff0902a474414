// The Group Expert: the report's groups added, removed, reordered and given their options in one place, on the
// grouping page in its standalone form. OK gives one "Change groups" command of the whole new list.
//
//     VGroupExpertDialog expert(document, owner);
//     if (expert.doModal() == IDOK) command = expert.makeChangeGroupsCommand();
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/wizard/VWizardGroupPage.h"

#include <map>
#include <memory>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VGroupExpertDialog final : public CSResizeDialog
{
public:
    VGroupExpertDialog(RDReportDocument& document, HWND parent);
    ~VGroupExpertDialog() override;

    /// After OK: none when neither the report nor the dialog has a group; else the "Change groups" command of the new
    /// list, which carries the section settings as well.
    std::unique_ptr<CSCommand> makeChangeGroupsCommand() const;
    bool haveGroupsChanged() const;

    const WizardGroups& groups() const { return m_groups; }

protected:
    BOOL onInitDialog() override;

private:
    RDReportDocument& m_document;
    WizardGroups m_groups;
    std::vector<GroupSectionSettings> m_settings;
    /// The group of the report that each group was loaded from; one added since has none.
    std::map<const GroupWizardInfo*, const RDGroupAreaPair*> m_origins;
    std::unique_ptr<VWizardGroupPage> m_page;
};

/// The runner of the designer's Group Expert.
Status runGroupExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
