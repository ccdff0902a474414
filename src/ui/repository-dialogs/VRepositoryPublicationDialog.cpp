/*
 * Lets the user choose a place in a tree of repository folders and writes that choice, with the
 * name, author and description, back into the caller's prompt. onInitDialog fills the tree by
 * recursion, and a node carries an index into m_places, which selectedPlace turns back into a
 * Place. Changes of the selection and of the name both end in enableOK, so the OK button follows
 * the two together. onOK checks them once more, reads the fields and copies the result to the
 * prompt before it closes the dialog.
 */
#include "ui/repository-dialogs/VRepositoryPublicationDialog.h"

#include "framework/Bstr.h"
#include "support/user/PromptRunners.h"
#include "ui/dialogs/ControlState.h"
#include "ui/repository-dialogs/RepositoryDialogIds.h"

namespace zentyr::ui {
namespace {

// Reads one string property through a pointer to its COM getter. A failed call gives an empty
// string, so callers cannot tell a failure from a property that is empty.
std::wstring textOf(IRepositoryItem& item, HRESULT (STDMETHODCALLTYPE IRepositoryItem::*get)(BSTR*))
{
    Bstr text;
    return SUCCEEDED((item.*get)(text.put())) ? text.str() : std::wstring();
}

using Publication = RepositoryPublicationPrompt;
constexpr ControlBinding<Publication> publicationRows[] = {
    {repositoryNameEdit, ControlKind::text, bound<Publication, &Publication::name>},
    {repositoryAuthorEdit, ControlKind::text, bound<Publication, &Publication::author>},
    {repositoryDescriptionEdit, ControlKind::text, bound<Publication, &Publication::description>},
};

} // namespace

// The prompt is held by reference and written in onOK, so it has to outlive the dialog.
VRepositoryPublicationDialog::VRepositoryPublicationDialog(RepositoryPublicationPrompt& prompt, HWND parent)
    : CSDialog(repositoryPublicationTemplate, parent), m_prompt(prompt), m_fields(publicationRows)
{}

Status VRepositoryPublicationDialog::doDataExchange(DataExchange& exchange)
{
    return m_fields.exchange(exchange);
}

BOOL VRepositoryPublicationDialog::onInitDialog()
{
    // The fields take the prompt's values before the base class initialises the dialog, so that
    // any exchange run from there already finds them.
    m_fields.load(m_prompt);
    CSDialog::onInitDialog();

    // The top folder is the root; it is chosen until the user chooses another place.
    Bstr top;
    // The session is tested first because addFolder uses it unchecked. If a step fails, the tree
    // stays empty, selectedPlace gives null and OK stays disabled.
    if (m_prompt.session && SUCCEEDED(m_prompt.session->GetTopFolderId(top.put())) &&
        addFolder(top.str(), L"Repository", TVI_ROOT, deepestFolder)) {
        HWND tree = GetDlgItem(handle(), repositoryPlaceTree);
        HTREEITEM root = TreeView_GetRoot(tree);
        TreeView_Expand(tree, root, TVE_EXPAND);
        TreeView_SelectItem(tree, root);
    }
    enableOK();
    SetFocus(GetDlgItem(handle(), repositoryNameEdit));
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
    // its own default control.
    return FALSE;
}

// Works depth first and passes one less depth to each level. The root starts with 32, so a folder
// 32 levels below it gets 0: it is still shown with its objects, but its subfolders are skipped.
// The limit also ends the recursion if folders contain each other.
bool VRepositoryPublicationDialog::addFolder(const std::wstring& id, const std::wstring& label, HTREEITEM parent,
                                             int depthLeft)
{
    ComPtr<IRepositoryItems> children;
    // The listing comes before the node is made, so a folder that cannot be listed leaves neither
    // a node nor a place behind.
    if (FAILED(m_prompt.session->ListChildren(Bstr(id).get(), nullptr, children.put())) || !children)
        return false;
    m_places.push_back({.id = id, .folderId = id, .name = label, .isFolder = true});
    // The index is taken right after the push. Nodes keep indexes and not pointers because
    // m_places may move its elements as it grows.
    HTREEITEM node = addNode(parent, label, m_places.size() - 1);
    LONG count = 0;
    if (FAILED(children->get_Count(&count)))
        count = 0;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IRepositoryItem> child;
        if (FAILED(children->get_Item(index, child.put())) || !child)
            continue;
        const std::wstring kind = textOf(*child, &IRepositoryItem::get_Kind);
        const std::wstring childId = textOf(*child, &IRepositoryItem::get_Id);
        const std::wstring name = textOf(*child, &IRepositoryItem::get_Name);
        if (kind == repositoryFolderKind) {
            // The result is ignored on purpose of the loop: a subfolder that fails is left out and
            // its siblings are still read.
            if (depthLeft > 0)
                addFolder(childId, name, node, depthLeft - 1);
        } else if (kind == m_prompt.kind) {
            // An object keeps its own id and the id of the folder around it, since onOK needs
            // both.
            m_places.push_back({.id = childId, .folderId = id, .name = name});
            addNode(node, name, m_places.size() - 1);
        }
    }
    return true;
}

HTREEITEM VRepositoryPublicationDialog::addNode(HTREEITEM parent, const std::wstring& text, std::size_t place)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The cast is needed because the structure is shared with calls that write text; an insertion
    // just reads it, and the tree keeps its own copy.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = static_cast<LPARAM>(place);
    return TreeView_InsertItem(GetDlgItem(handle(), repositoryPlaceTree), &insert);
}

// The pointer leads into m_places and holds until the next push_back. The cast to an unsigned type
// lets the one comparison reject negative values too.
const VRepositoryPublicationDialog::Place* VRepositoryPublicationDialog::selectedPlace() const
{
    HWND tree = GetDlgItem(handle(), repositoryPlaceTree);
    HTREEITEM selected = TreeView_GetSelection(tree);
    if (!selected)
        return nullptr;
    TVITEMW item{.mask = TVIF_PARAM, .hItem = selected};
    if (!TreeView_GetItem(tree, &item) || static_cast<std::size_t>(item.lParam) >= m_places.size())
        return nullptr;
    return &m_places[static_cast<std::size_t>(item.lParam)];
}

void VRepositoryPublicationDialog::onSelectionChanged()
{
    // An object that is replaced keeps its place, and its name is what the user most likely means.
    if (const Place* place = selectedPlace(); place && !place->isFolder)
        SetDlgItemTextW(handle(), repositoryNameEdit, place->name.c_str());
    // Needed for folders as well, where no text changes and so no EN_CHANGE arrives.
    enableOK();
}

void VRepositoryPublicationDialog::enableOK()
{
    const bool complete = selectedPlace() && GetWindowTextLengthW(GetDlgItem(handle(), repositoryNameEdit)) > 0;
    EnableWindow(GetDlgItem(handle(), IDOK), complete);
}

void VRepositoryPublicationDialog::onOK()
{
    const Place* place = selectedPlace();
    if (!place || itemText(handle(), repositoryNameEdit).empty() || !updateData(true))
        return;
    // Picking object B in folder F gives folderId F and replacedId B; picking F itself gives
    // folderId F and an empty replacedId.
    m_prompt.folderId = place->folderId;
    m_prompt.replacedId = place->isFolder ? std::wstring() : place->id;
    m_fields.applyTo(m_prompt);
    endDialog(IDOK);
}

bool VRepositoryPublicationDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TVN_SELCHANGEDW) {
        onSelectionChanged();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == repositoryNameEdit && HIWORD(wParam) == EN_CHANGE) {
        enableOK();
        result = 0;
        return true;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runRepositoryPublicationDialog(RepositoryPublicationPrompt& prompt)
{
    // Without an owner in the prompt, the calling thread's active window becomes the parent.
    VRepositoryPublicationDialog dialog(prompt, prompt.owner ? prompt.owner : GetActiveWindow());
    return modalAnswer(dialog.doModal());
}

void installRepositoryPublicationDialog(bool on)
{
    promptRunners().installOrRemove<RepositoryPublicationPrompt>(
        on, [](RepositoryPublicationPrompt& prompt) { return runRepositoryPublicationDialog(prompt); });
}

} // namespace zentyr::ui
