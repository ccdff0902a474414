// The report wizard's first page: the data source page of the Database Expert, whose Next goes past the pages that the
// number of tables leaves out (to the fields page with one table, or the cross-tab page in a cross-tab wizard; with
// none, to the report style or labels page), and whose removal of a table drops the choices that use it. "<<" asks
// nothing: the new report uses no fields yet.
#pragma once

#include "ui/wizard/VDataSourcePage.h"

namespace zentyr::ui {

class VWizardDataSourcePage final : public VDataSourcePage
{
public:
    explicit VWizardDataSourcePage(VWizardSheet& sheet);

protected:
    bool onSetActive() override;
    LRESULT nextPage() override;
    void storeChoices() override;
    bool onQueryCancel() override;
    void updateButtons() override;
    bool removeTable(const std::wstring& name, bool ask, bool noRebuild) override;
    bool confirmRemoveAll() override { return false; }
};

} // namespace zentyr::ui
