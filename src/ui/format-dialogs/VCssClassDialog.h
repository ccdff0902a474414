// The "Set CSS Class" dialog: one CSS class name for a whole scope of the report's sections or objects at once, for
// the pages exported to the web. Its OK changes the report directly (designer/interfaces/CssClassApplier.h), as no
// command of the history; the designer's SetCssClass opens it.
#pragma once

#include "designer/interfaces/DesignerDialogRequest.h"
#include "ui/dialogs/CSDialog.h"

#include <string>

namespace zentyr::ui {

class VCssClassDialog final : public CSDialog
{
public:
    explicit VCssClassDialog(HWND parent);

    /// The scope's index in the list, and the class typed.
    int scope() const { return m_scope; }
    const std::wstring& className() const { return m_name; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;

private:
    int m_scope = 0;
    std::wstring m_name;
};

/// Shows the dialog over the request's document; after OK the class goes to the scope, the views are told that
/// objects changed their format, and the document is modified.
Status runCssClassDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
