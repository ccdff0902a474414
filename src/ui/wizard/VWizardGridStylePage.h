// The cross-tab wizard's last page: one of the predefined styles of the cross-tab's grid, with a picture of it
// ("Custom" has none and says so). Leaving it by Next or Finish applies the style to the cross-tab of the choices; Back
// of a cross-tab without rows or columns goes to the cross-tab page and applies nothing.
#pragma once

#include "framework/Handles.h"
#include "ui/grid-format/GridStyles.h"
#include "ui/wizard/VWizardChoicePage.h"

namespace zentyr::ui {

class VWizardGridStylePage final : public VWizardChoicePage
{
public:
    explicit VWizardGridStylePage(VWizardSheet& sheet);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    bool storesOnBack() const override { return false; }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showPreview();

    GridStyle m_style = GridStyle::original;
    BitmapHandle m_preview;
};

} // namespace zentyr::ui
