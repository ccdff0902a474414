// The Data Explorer dialog: a resizable frame around one data explorer tree, with buttons that add or log on, remove or
// log off, keep favourites and open the database options. The database layer opens it in the log-on mode, without a
// report, to let the user log on to servers and off them; in the mode that adds to a report, Add and a double-click
// put the selected tables into the report, and in the mode that chooses a table, Set ends the dialog.
//
//     VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = &database}, owner);
//     dialog.doModal();                                     // 1 from Close, or from Set
#pragma once

#include "ui/dialogs/CSDialog.h"
#include "ui/explorer/VDataExplorerTree.h"

#include <vector>

namespace zentyr::ui {

class VDataExplorerDialog final : public CSDialog
{
public:
    /// What Close ends the dialog with.
    static constexpr INT_PTR closed = 1;

    VDataExplorerDialog(DataExplorerContext context, HWND parent);

    VDataExplorerTree& tree() { return m_tree; }
    /// Enables the buttons by what is selected.
    void updateButtons();

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Placed
    {
        int id;
        RECT rect;
    };

    void onCommand(int id);
    void layOut(int width, int height);
    /// Moves the dialog beside its owner's, so that both show.
    void cascadePosition();

    VDataExplorerTree m_tree;
    ExplorerMode m_mode;
    bool m_initialized = false;
    RECT m_initialClient{};
    std::vector<Placed> m_placed;
};

/// Opens the dialog modally: Status::ok when it was closed, Status::userCancelled otherwise.
Status runDataExplorerDialog(DataExplorerContext context, HWND owner);

/// The database layer's and the designer's log-on dialog.
void installDataExplorerDialog(bool on);

} // namespace zentyr::ui
