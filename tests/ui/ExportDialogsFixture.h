// What the tests of the Export dialog and of prompted exports share: a user at the desktop, the Export dialog
// installed over the modules that the build makes, and the argument that makes an export prompt.
#pragma once

#include "export/job/PrintExportJob.h"
#include "support/user/DesktopUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ExportDialogUser.h"
#include "ui/export-dialogs/ExportDialogIds.h"
#include "ui/export-dialogs/DesktopExportDialogs.h"
#include "ui/export-dialogs/VExportDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zentyr::ui {

inline VARIANT promptUser()
{
    VARIANT prompt;
    VariantInit(&prompt);
    prompt.vt = VT_BOOL;
    prompt.boolVal = VARIANT_TRUE;
    return prompt;
}

struct ExportDialogs : testing::Test
{
    void SetUp() override
    {
        resetRememberedExportRows();
        scripted = installUserInterface(&desktop);
        installExportDialogs(true);
        ASSERT_EQ(ExportModuleRegistry::instance().ensure(), Status::ok);
    }
    void TearDown() override
    {
        installExportDialogs(false);
        installUserInterface(scripted);
    }

    /// Opens the dialog, notes both lists as it opened, runs `then` and answers what it gave back.
    INT_PTR run(RDReportDocument& document, FoundExportModules& choice, std::function<void(HWND)> then)
    {
        driver.startOnNextDialog();
        driver.then([&, then](HWND dialog) {
            formats = test::exportListState(dialog, export_ids::formatList);
            destinations = test::exportListState(dialog, export_ids::destinationList);
            then(dialog);
        });
        VExportDialog dialog(nullptr, document, choice);
        return dialog.doModal();
    }

    /// The options that a prompted export offers the user first: PDF written to that file.
    static void choosePdfOnDisk(PrintExportJob& job, const std::wstring& file)
    {
        DSExportOptions& options = job.ensureExportOptions();
        ASSERT_HRESULT_SUCCEEDED(options.putFormatType(31));
        ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(1));
        options.diskFileName = file;
    }

    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    test::DialogDriver driver;
    test::ExportListState formats, destinations;
};

} // namespace zentyr::ui
