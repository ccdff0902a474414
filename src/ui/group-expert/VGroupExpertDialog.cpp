/*
 * Edits a report's groups as a detached list and turns the result into one command. The
 * constructor copies each group into m_groups, puts its section settings at the same position of
 * m_settings, and notes in m_origins which pair it came from. The grouping page is given both
 * lists to edit, and makeChangeGroupsCommand matches the remaining entries with their origins
 * again. The report is only read here; runGroupExpertDialog hands the command back in the request.
 */
#include "ui/group-expert/VGroupExpertDialog.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "ui/group-expert/GroupExpertIds.h"

namespace zentyr::ui {

VGroupExpertDialog::VGroupExpertDialog(RDReportDocument& document, HWND parent)
    : CSResizeDialog(groupExpertTemplate, parent, true, true), m_document(document)
{
    const RDReportDefinition& report = *document.getReportDefinition();
    for (std::uint16_t at = 0; at < report.getGroupCount(); ++at) {
        const RDGroupAreaPair& pair = *report.getGroupAreaPair(at);
        auto group = std::make_unique<GroupWizardInfo>(pair.getGroupOptions());
        // The key is the address of the heap object, which stays the same when the list of
        // pointers is reordered, so a moved group still finds its pair.
        m_origins[group.get()] = &pair;
        m_groups.push_back(std::move(group));
        m_settings.push_back({pair.getRepeatGroupHeader(), pair.getKeepGroupTogether()});
    }
}

VGroupExpertDialog::~VGroupExpertDialog() = default;

BOOL VGroupExpertDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    m_page = std::make_unique<VWizardGroupPage>(m_document, m_groups, m_settings);
    if (const Status status = m_page->create(dialog); failed(status)) {
        ignoreStatus(showError(status, dialog));
        return TRUE;
    }
    // The page takes the place of its static, which would paint over it.
    HWND marker = GetDlgItem(dialog, groupExpertPagePlace);
    RECT place{};
    GetWindowRect(marker, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    ShowWindow(marker, SW_HIDE);
    SetWindowPos(m_page->handle(), HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_SHOWWINDOW);
    // The page grows with the dialog; the buttons keep to its lower right corner.
    addControl(m_page->handle(), {1, 1, 0, 0}, false, &place);
    addControl(groupExpertNote, {1, 0, 0, 1});
    for (const int id : {IDOK, IDCANCEL, groupExpertHelp})
        addControl(id, {0, 0, 1, 1});
    return TRUE;
}

// False only when neither side has a group. Three groups left as they were count as changed, and
// the size test covers a list emptied from 2 to 0.
bool VGroupExpertDialog::haveGroupsChanged() const
{
    return m_groups.size() != m_document.getReportDefinition()->getGroupCount() || !m_groups.empty();
}

std::unique_ptr<CSCommand> VGroupExpertDialog::makeChangeGroupsCommand() const
{
    if (!haveGroupsChanged())
        return nullptr;
    std::vector<EditedGroup> edited;
    for (std::size_t at = 0; at < m_groups.size(); ++at) {
        const auto origin = m_origins.find(m_groups[at].get());
        GroupValues values;
        values.repeatHeader = m_settings[at].repeatHeader;
        values.keepTogether = m_settings[at].keepTogether;
        const RDGroupAreaPair* from = origin == m_origins.end() ? nullptr : origin->second;
        // The indent has no setting in this dialog, so it is carried over from the report's pair;
        // an added group keeps the GroupValues default.
        if (from)
            values.indent = from->getGroupIndent();
        edited.push_back({from, &m_groups[at]->options, values});
    }
    return std::make_unique<RDChangeGroupsCommand>(m_document, edited);
}

Status runGroupExpertDialog(DesignerDialogRequest& request)
{
    // The dialog's constructor dereferences the report definition, so this test has to come first.
    if (!request.document.getReportDefinition())
        return reportError(Status::notSupported);
    VGroupExpertDialog expert(request.document, request.owner);
    RETURN_IF_ERROR(modalAnswer(expert.doModal()));
    request.command = expert.makeChangeGroupsCommand();
    return Status::ok;
}

} // namespace zentyr::ui
