// The mailing-label wizard's labels page: a label type of the labels file, or a label of the user's own, with its
// size, the gaps between labels, the page's margins and the printing direction, and how many labels fit across and
// down the page. Every value goes straight into the choices; typing a length makes the label the user's own.
#pragma once

#include "ui/controls/edits/FilteringEdits.h"
#include "ui/controls/values/MailingLabelTypes.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <array>

namespace zentyr::ui {

class VWizardLabelsPage final : public VWizardChoicePage
{
public:
    explicit VWizardLabelsPage(VWizardSheet& sheet);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    LRESULT previousPage() override;
    void storeChoices() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// The length that a box shows, in the choices.
    Twips& lengthOf(int box) const;
    void showValues();
    void computeCounts();
    void chooseType(int entry);
    void lengthTyped(int box);

    MailingLabelTypes m_types;
    std::array<CSMeasurementEdit, 8> m_edits;
};

} // namespace zentyr::ui
