// The report wizard's link page: the link page over the whole of an empty page, since the wizard's header says what
// the page is for. Leaving it forward (Next or Finish) writes the diagram's links into the report and warns of links
// that leave more than one starting point; Next and Back leave the focus on the button that was pressed.
#pragma once

#include "ui/wizard/VDataLinkPage.h"

namespace zentyr::ui {

class VWizardDataLinkPage final : public VDataLinkPage
{
public:
    explicit VWizardDataLinkPage(VWizardSheet& sheet);

protected:
    void adjustHostRect(int&, int&) const override {}
    LRESULT nextPage() override;
    LRESULT previousPage() override;
    void storeChoices() override;
};

} // namespace zentyr::ui
