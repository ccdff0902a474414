/*
 * Lists the report's alerts and turns New, Edit, Delete and renaming into commands that run
 * through the document's history. The rows of the list view and m_alerts run in parallel: row n
 * shows m_alerts[n], so whatever adds or removes one must do the same to the other. New, Edit and
 * renaming go through perform(), while Delete runs its command itself because it must give up the
 * dialog's references first. Where a group delete fails, fill() rebuilds both sides from the
 * report.
 */
#include "ui/alert-dialogs/VReportAlertListDialog.h"

#include "designer/commands/formulas/AlertCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "support/commands/CSCommandGroup.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/alert-dialogs/AlertDialogIds.h"
#include "ui/alert-dialogs/AlertDialogMessages.h"
#include "ui/alert-dialogs/VReportAlertCreateDialog.h"
#include "ui/dialogs/ControlState.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr int nameColumn = 0;
constexpr int statusColumn = 1;
// Serves twice: as the starting width of both columns and as the least width of the name column.
constexpr int nameColumnWidth = 100;
constexpr int longestName = 255;
constexpr int columnTextMargin = 12;
constexpr int statePictureSize = 16;

constexpr ResizeShares listShares{1, 1, 0, 0};
constexpr ResizeShares descriptionShares{1, 0, 0, 0};
constexpr ResizeShares belowListShares{1, 0, 0, 1};
constexpr ResizeShares sideButtonShares{0, 0, 1, 0};
constexpr ResizeShares cornerButtonShares{0, 0, 1, 1};

std::wstring statusText(const RDReportAlert& alert)
{
    return loadString(alert.isEnabled() ? AlertDialogText::enabled : AlertDialogText::disabled);
}

// Compares by character code and not by the user's language, so "Stock" equals "STOCK" on any
// system. A failed comparison does not return CSTR_EQUAL and so counts as different.
bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

int isAlertEnabledImage(const RDReportAlert& alert)
{
    return alert.isEnabled() ? 1 : 0;
}

VReportAlertListDialog::VReportAlertListDialog(HWND parent, RDReportDocument& document)
    : CSResizeDialog(alertListTemplate, parent, true, false), m_document(document)
{}

VReportAlertListDialog::~VReportAlertListDialog() = default;

HWND VReportAlertListDialog::list() const
{
    return GetDlgItem(handle(), alertBoxList);
}

// The alert to leave out is matched by address, not by name, so an alert can be edited without
// clashing with itself. Empty references are passed over.
bool VReportAlertListDialog::isNameTaken(const std::wstring& name, const RDReportAlert* except) const
{
    return std::ranges::any_of(m_alerts, [&](const RefPtr<RDReportAlert>& alert) {
        return alert && alert.get() != except && sameIgnoringCase(alert->getName(), name);
    });
}

BOOL VReportAlertListDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND view = list();
    ListView_SetExtendedListViewStyle(view, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // The bitmap is cut into pictures sixteen pixels wide, and white becomes the transparent
    // colour. The list needs the pictures before rows refer to them by index.
    m_states.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(alertStatesPicture), statePictureSize, 0,
                                        RGB(255, 255, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION));
    ListView_SetImageList(view, m_states.get(), LVSIL_SMALL);
    std::wstring name = loadString(AlertDialogText::nameColumn);
    std::wstring status = loadString(AlertDialogText::statusColumn);
    LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = nameColumnWidth, .pszText = name.data()};
    ListView_InsertColumn(view, nameColumn, &column);
    // The same structure is used again with another text, so both columns start equally wide until
    // sizeColumns() runs.
    column.pszText = status.data();
    ListView_InsertColumn(view, statusColumn, &column);
    addControl(alertBoxList, listShares);
    addControl(alertBoxDescription, descriptionShares);
    addControl(alertBoxBelowList, belowListShares);
    for (const int id : {alertBoxNew, alertBoxEdit, alertBoxDelete})
        addControl(id, sideButtonShares);
    for (const int id : {IDOK, alertBoxHelp})
        addControl(id, cornerButtonShares);
    // Rows need the columns in place, since insertItem() writes into the status column.
    fill();
    sizeColumns();
    // FALSE keeps the focus that fill() gave the list; TRUE would let the dialog manager set it to
    // its default control.
    return FALSE;
}

// Rebuilds rows and references from the report, so it also serves to recover after a failed group
// delete. It selects the first alert, if there is one.
void VReportAlertListDialog::fill()
{
    ListView_DeleteAllItems(list());
    m_alerts.clear();
    const RDReportDefinition& report = *m_document.getReportDefinition();
    for (std::size_t at = 0; at < report.getAlertCount(false); ++at) {
        if (RDReportAlert* alert = report.getAlertAt(at, false)) {
            m_alerts.emplace_back(alert);
            // The row number comes from m_alerts and not from `at`, because null alerts are
            // skipped: if the second of three is null, the third becomes row 1, matching its place
            // in m_alerts.
            insertItem(static_cast<int>(m_alerts.size()) - 1, *alert);
        }
    }
    if (!m_alerts.empty()) {
        selectOnly(0);
        SetFocus(list());
    }
    updateButtons();
}

void VReportAlertListDialog::insertItem(int position, const RDReportAlert& alert)
{
    // A local copy is needed because the item structure takes a pointer to writable text.
    std::wstring name = alert.getName();
    LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE,
                 .iItem = position,
                 .pszText = name.data(),
                 .iImage = isAlertEnabledImage(alert)};
    const int made = ListView_InsertItem(list(), &item);
    std::wstring status = statusText(alert);
    // Inserting an item fills the first column alone, so the status is set afterwards on the row
    // that the control returned.
    ListView_SetItemText(list(), made, statusColumn, status.data());
}

// Making the row again refreshes name, picture and status together. m_alerts stays as it is,
// because the alert object is the same one.
void VReportAlertListDialog::replaceItem(int position, const RDReportAlert& alert)
{
    ListView_DeleteItem(list(), position);
    insertItem(position, alert);
    selectOnly(position);
}

void VReportAlertListDialog::selectOnly(int position)
{
    HWND view = list();
    // Index -1 addresses all rows, which clears the old selection before the new one is set.
    ListView_SetItemState(view, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(view, position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(view, position, FALSE);
}

// The rows come in ascending order, which onDelete() relies on when it walks them backwards.
std::vector<int> VReportAlertListDialog::selectedItems() const
{
    std::vector<int> items;
    for (int item = ListView_GetNextItem(list(), -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(list(), item, LVNI_SELECTED))
        items.push_back(item);
    return items;
}

// The buttons depend on whether there are alerts, not on the selection; onEdit() and onDelete()
// check the selection themselves.
void VReportAlertListDialog::updateButtons()
{
    for (const int id : {alertBoxEdit, alertBoxDelete})
        enable(handle(), id, !m_alerts.empty());
}

void VReportAlertListDialog::sizeColumns()
{
    HWND view = list();
    const std::wstring header = loadString(AlertDialogText::statusColumn);
    const std::size_t longest =
        std::max(loadString(AlertDialogText::enabled).size(), loadString(AlertDialogText::disabled).size());
    // The header's text with the room that the control leaves around a column's text.
    int statusWidth = ListView_GetStringWidth(view, header.c_str()) + columnTextMargin;
    // Scales the width by the number of characters when a state's word is longer than the header.
    // With "Status" (6) measured at 48 pixels and "Disabled" (8), 48 + 12 = 60 becomes 60 * 8 / 6
    // = 80. An empty header is left out to avoid a division by zero.
    if (longest > header.size() && !header.empty())
        statusWidth = static_cast<int>(statusWidth * longest / header.size());
    ListView_SetColumnWidth(view, statusColumn, statusWidth);
    RECT client{};
    GetClientRect(view, &client);
    // The name column takes what is left: with a status width of 80, a client width of 300 gives
    // 220, while 150 would give 70 and is raised to 100.
    ListView_SetColumnWidth(view, nameColumn, std::max<int>(client.right - statusWidth, nameColumnWidth));
    InvalidateRect(GetDlgItem(handle(), alertBoxDescription), nullptr, TRUE);
}

bool VReportAlertListDialog::perform(std::unique_ptr<CSCommand> command)
{
    // A null command means that the dialog could not make one, which is reported as lack of
    // memory.
    if (!command) {
        ignoreStatus(showError(reportError(Status::memoryFull), handle()));
        return false;
    }
    if (const Status done = m_document.history().doCommand(std::move(command)); failed(done)) {
        ignoreStatus(showError(done, GetActiveWindow()));
        return false;
    }
    // Set after success alone, so a refused command does not count as a change.
    m_changed = true;
    return true;
}

void VReportAlertListDialog::onNew()
{
    VReportAlertCreateDialog create(handle(), nullptr, m_document,
                                    [this](const std::wstring& name) { return isNameTaken(name); });
    // After a cancel the command is not taken. The create dialog lives until this method returns,
    // so the formulas it holds still exist while the command runs.
    if (create.doModal() != IDOK || !perform(create.takeCommand()))
        return;
    const RDReportDefinition& report = *m_document.getReportDefinition();
    const std::size_t count = report.getAlertCount(false);
    // Takes the report's last alert for the new one, which relies on the add command appending it.
    // The test of the count keeps count - 1 from wrapping round at zero.
    RDReportAlert* made = count ? report.getAlertAt(count - 1, false) : nullptr;
    if (!made)
        return;
    m_alerts.emplace_back(made);
    insertItem(static_cast<int>(m_alerts.size()) - 1, *made);
    selectOnly(static_cast<int>(m_alerts.size()) - 1);
    updateButtons();
}

void VReportAlertListDialog::onEdit()
{
    const std::vector<int> selected = selectedItems();
    if (selected.size() != 1)
        return;
    const int position = ListView_GetNextItem(list(), -1, LVNI_FOCUSED) >= 0
                             ? ListView_GetNextItem(list(), -1, LVNI_FOCUSED)
                             : selected.front();
    if (position < 0 || position >= static_cast<int>(m_alerts.size()))
        return;
    RDReportAlert& alert = *m_alerts[static_cast<std::size_t>(position)];
    // The alert itself is left out of the search, so changing the case of its own name is
    // accepted.
    VReportAlertCreateDialog edit(handle(), &alert, m_document,
                                  [this, &alert](const std::wstring& name) { return isNameTaken(name, &alert); });
    if (edit.doModal() != IDOK || !perform(edit.takeCommand()))
        return;
    replaceItem(position, alert);
}

// One selected alert is deleted by a plain command, several by a group that makes one step of the
// history. In both cases the dialog's references are dropped before the command runs.
void VReportAlertListDialog::onDelete()
{
    const std::vector<int> selected = selectedItems();
    if (selected.empty())
        return;
    const auto showRefusal = [this](Status status) {
        // For a delete, userCancelled is shown as an alert that is in use.
        if (status == Status::userCancelled)
            showMessageBox(handle(), loadString(AlertDialogText::alertInUse), {}, MB_OK | MB_ICONEXCLAMATION);
        else
            ignoreStatus(showError(status, GetActiveWindow()));
    };
    if (selected.size() == 1) {
        const int position = selected.front();
        RefPtr<RDReportAlert>& held = m_alerts[static_cast<std::size_t>(position)];
        RefPtr<RDReportAlert> alert = std::move(held);
        auto command = std::make_unique<RDDeleteAlertCommand>(m_document, *alert);
        // The dialog's reference goes first, so that the command sees whether anything else holds the alert.
        RDReportAlert* target = alert.get();
        alert = nullptr;
        const Status done = m_document.history().doCommand(std::move(command));
        if (failed(done)) {
            // A refused delete takes the reference again in the same slot; the row was not touched
            // yet, so the two still match.
            held = RefPtr<RDReportAlert>(target);
            showRefusal(done);
            return;
        }
        m_alerts.erase(m_alerts.begin() + position);
        ListView_DeleteItem(list(), position);
        // Selects the alert that moved up into the gap, or the new last one: deleting row 2 of
        // three gives min(2, 1) = 1.
        if (!m_alerts.empty())
            selectOnly(std::min(position, static_cast<int>(m_alerts.size()) - 1));
        updateButtons();
        m_changed = true;
        return;
    }
    auto group = std::make_unique<CSCommandGroup>(&m_document, AlertCommandText::deleteAlert);
    // Goes from the last row to the first, so that the remaining positions stay valid. With rows 1
    // and 3 selected, removing 1 first would turn row 3 into row 2.
    for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
        group->add(std::make_unique<RDDeleteAlertCommand>(m_document, *m_alerts[static_cast<std::size_t>(*at)]));
        m_alerts.erase(m_alerts.begin() + *at);
        ListView_DeleteItem(list(), *at);
    }
    if (const Status done = m_document.history().doCommand(std::move(group)); failed(done)) {
        // Rows and references are already gone by now, so both are read again from the report.
        fill();
        showRefusal(done);
        return;
    }
    updateButtons();
    m_changed = true;
}

bool VReportAlertListDialog::onBeginLabelEdit(int position)
{
    if (position < 0 || position >= static_cast<int>(m_alerts.size()))
        return false;
    if (HWND edit = ListView_GetEditControl(list()))
        SendMessageW(edit, EM_LIMITTEXT, longestName, 0);
    // Kept for onEndLabelEdit(), which compares the new text with it.
    m_oldName = m_alerts[static_cast<std::size_t>(position)]->getName();
    return true;
}

void VReportAlertListDialog::onEndLabelEdit(int position, const wchar_t* text)
{
    // The control sends a null text when the user cancels the edit.
    if (!text || position < 0 || position >= static_cast<int>(m_alerts.size()))
        return;
    const std::wstring name = text;
    if (name.empty() || name == m_oldName)
        return;
    RDReportAlert& alert = *m_alerts[static_cast<std::size_t>(position)];
    // A new spelling that differs from the old one in case alone needs no search.
    if (!sameIgnoringCase(name, m_oldName) && isNameTaken(name, &alert)) {
        showMessageBox(handle(), loadString(AlertDialogText::nameTaken), {}, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The command takes the complete state of an alert, so everything but the name is passed on
    // unchanged.
    if (perform(std::make_unique<RDModifyAlertCommand>(m_document, alert, name, alert.getDefaultMessage(),
                                                       alert.isEnabled(), alert.getConditionFormula(),
                                                       alert.getMessageFormula())))
        replaceItem(position, alert);
}

void VReportAlertListDialog::onOK()
{
    // There is nothing to apply, as changes were performed when made. Cancel comes here too and
    // gives the same answer.
    endDialog(IDOK);
}

bool VReportAlertListDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == alertBoxList) {
            switch (header->code) {
            case LVN_BEGINLABELEDITW:
                // The answer is turned round because TRUE tells the control to refuse the edit.
                result = onBeginLabelEdit(reinterpret_cast<const NMLVDISPINFOW*>(lParam)->item.iItem) ? FALSE : TRUE;
                // A dialog procedure passes the answer to a notification through DWLP_MSGRESULT;
                // its plain return value would not reach the control.
                SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
                return true;
            case LVN_ENDLABELEDITW: {
                const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
                onEndLabelEdit(info->item.iItem, info->item.pszText);
                // The control never takes the text itself: the item is made again when the name changed.
                result = FALSE;
                SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
                return true;
            }
            case NM_DBLCLK: onEdit(); return true;
            default: break;
            }
        }
    }
    if (message == WM_SIZE) {
        // The base class goes first, because it lays out the controls and sizeColumns() measures
        // the list's new width.
        const bool handled = CSResizeDialog::handleMessage(message, wParam, lParam, result);
        // Skipped while there is no list to measure.
        if (list())
            sizeColumns();
        return handled;
    }
    const auto onControl = [this](int id, int code) {
        if (code != BN_CLICKED)
            return;
        switch (id) {
        case alertBoxNew: onNew(); break;
        case alertBoxEdit: onEdit(); break;
        case alertBoxDelete: onDelete(); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

Status runReportAlertsDialog(DesignerDialogRequest& request)
{
    VReportAlertListDialog dialog(request.owner, request.document);
    return modalAnswer(dialog.doModal());
}

} // namespace zentyr::ui
