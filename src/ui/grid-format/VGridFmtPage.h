// The Style page of a grid: one of the eighteen predefined styles (GridStyles.h), or "Custom", the grid's own look,
// with a picture of the chosen style. The page is also the target that the styles' builders call; a kind of grid
// implements those calls on its working description (VCrossTabGridFmtPage.h). An expert shows the page as one of its
// tabs; a wizard uses the object alone, without a window, to apply the style chosen on a step of its own.
//
//     page.setSelection(GridStyle::sepia);
//     page.applySelectedStyle();          // asks first when the grid had its own look on entering the page
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/VWizardPageDialog.h"
#include "ui/grid-format/GridStyleTarget.h"
#include "ui/grid-format/GridStyles.h"

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

class VGridFmtPage : public VWizardPageDialog, public GridStyleTarget
{
public:
    explicit VGridFmtPage(HWND parent);

    /// An embedded page's owner keeps it and deletes it.
    virtual void setStandalone(bool standalone) { m_standalone = standalone; }
    /// Takes the fonts of the definition's main report.
    void setReportDefinition(RDReportDefinition* report);
    FontManager* fontManager() const override { return m_fonts; }

    GridStyle selection() const { return m_selection; }
    /// Before the page is shown or used.
    void setSelection(GridStyle style) { m_selection = style; }

    /// Applies the chosen style, once the user agrees to lose the grid's own look if it had one on entering.
    void applySelectedStyle();

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool m_standalone = true;

private:
    void showPreview();
    void paintPreview();

    FontManager* m_fonts = nullptr;
    GridStyle m_selection = GridStyle::original;
    bool m_customisedOnEntry = false;
    BitmapHandle m_preview;
    RECT m_previewRect{};
    SIZE m_previewSize{};
};

} // namespace zentyr::ui
