// The standard wizard's last page: one of the ten report styles, in the style's number order, with a picture of the
// chosen one. Leaving it by Next or Finish keeps the choice; Back leaves the style as it was, and goes past the pages
// that the choices skipped.
#pragma once

#include "framework/Handles.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <array>

namespace zentyr::ui {

class VWizardReportStylePage final : public VWizardChoicePage
{
public:
    explicit VWizardReportStylePage(VWizardSheet& sheet);

    /// The picture of a style (0 to 9), or null.
    HBITMAP previewOf(int style) const;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    bool storesOnBack() const override { return false; }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int selectedStyle() const;
    void showPreview();

    /// The pictures of the styles, by style number, loaded with the page.
    std::array<BitmapHandle, 10> m_previews;
};

} // namespace zentyr::ui
