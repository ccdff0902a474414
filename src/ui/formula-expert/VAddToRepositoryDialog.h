// The choice of the repository that custom functions are added to, from the repositories' names sorted as the user
// reads them. It opens on the first name that begins with the initial choice, or on the first name.
//
//     VAddToRepositoryDialog choose(parent, lastRepository, names);
//     if (choose.doModal() == IDOK) add(choose.repository());
#pragma once

#include "ui/dialogs/CSDialog.h"
#include "ui/formula-expert/FormulaExpertIds.h"

#include <string>
#include <vector>

namespace zentyr::ui {

class VAddToRepositoryDialog final : public CSDialog
{
public:
    /// The names are the caller's, and outlive the dialog.
    VAddToRepositoryDialog(HWND parent, std::wstring initialName, const std::vector<std::wstring>& names);

    /// After OK, the combo box's text.
    const std::wstring& repository() const { return m_repository; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;

private:
    std::wstring m_repository;
    const std::vector<std::wstring>& m_names;
};

} // namespace zentyr::ui
