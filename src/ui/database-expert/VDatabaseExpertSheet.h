// The Database Expert: the sheet in which the user adds, removes, renames and links the tables and commands of an
// existing report. Its Data tab is the report wizard's data source page and its Links tab the wizard's link page,
// which is there exactly while the report has more than one table: the sheet adds it as a second table arrives and
// takes it away when fewer than two remain. The designer's `addDatabase`, `setAliasName` and `doDatabaseVisualLink`
// open it through the dialog registry (installDatabaseExpert).
//
//     VDatabaseExpertSheet sheet(owner, false);
//     RETURN_IF_ERROR(sheet.init(&document, 0, nullptr));
//     sheet.doModal();
//
// OK right after the tables changed shows the Links tab instead of closing, so that the user sees the links of the new
// tables; the next OK closes the sheet. Every change is in the report as it is made, whatever button closes it.
#pragma once

#include "ui/wizard/VWizardSheet.h"

namespace zentyr::ui {

class VDatabaseExpertSheet final : public VWizardSheet
{
public:
    /// With `selectFirstEntry` the Data tab starts with the report's first table selected.
    VDatabaseExpertSheet(HWND owner, bool selectFirstEntry);
    ~VDatabaseExpertSheet() override;

    bool selectFirstEntry() const override { return m_selectFirstEntry; }
    bool hasLinksPage() const { return m_linkPageActive; }

    /// OK: shows the Links tab when the tables changed since it was last shown and stays open (false), else leaves
    /// it and lets the sheet close.
    bool finish();

protected:
    Status addPages() override;
    void activateLinkPage() override { addLinksPage(); }
    void deactivateLinkPage() override { removeLinksPage(); }
    void onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void addDataPage();
    void addLinksPage();
    void removeLinksPage();

    bool m_selectFirstEntry;
};

} // namespace zentyr::ui
