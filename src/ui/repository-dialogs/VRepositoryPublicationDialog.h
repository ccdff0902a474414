// The repository's publication dialog: the user picks the folder that an object goes into, or an object of the same
// kind that it replaces, in a tree of the repository's folders, and gives its name, author and description. OK is
// open only with a place and a name; picking an object to replace takes its name.
//
//     VRepositoryPublicationDialog dialog(prompt, owner);
//     if (dialog.doModal() == IDOK) store(prompt.folderId, prompt.replacedId, prompt.name);
#pragma once

#include "support/com/RepositoryPublicationPrompt.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::ui {

class VRepositoryPublicationDialog final : public CSDialog
{
public:
    /// The folders are read this deep at most; deeper ones are not offered.
    static constexpr int deepestFolder = 32;

    VRepositoryPublicationDialog(RepositoryPublicationPrompt& prompt, HWND parent);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// A node of the tree: a folder, or an object that may be replaced, in the folder of its parent node.
    struct Place
    {
        std::wstring id;
        std::wstring folderId;
        std::wstring name;
        bool isFolder = false;
    };

    /// Adds the folder's node and, under it, its folders and its objects of the prompt's kind. False when the
    /// repository cannot list it.
    bool addFolder(const std::wstring& id, const std::wstring& label, HTREEITEM parent, int depthLeft);
    HTREEITEM addNode(HTREEITEM parent, const std::wstring& text, std::size_t place);
    const Place* selectedPlace() const;
    void onSelectionChanged();
    void enableOK();

    RepositoryPublicationPrompt& m_prompt;
    BoundControls<RepositoryPublicationPrompt> m_fields;
    std::vector<Place> m_places;
};

/// Shows the dialog for the prompt; Status::userCancelled when the user does not confirm.
Status runRepositoryPublicationDialog(RepositoryPublicationPrompt& prompt);
void installRepositoryPublicationDialog(bool on);

} // namespace zentyr::ui
