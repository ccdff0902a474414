// The option dialogs that the rich-text, Word, data interchange and record-style modules show when the server opens a
// job without options, as a prompted export does: driven by control id, and judged by the block that the job then
// encodes for the server.
#include "companions/export/dif/NumberDateOptionsIds.h"
#include "companions/export/rtf/RtfOptionsIds.h"
#include "export/DSExportFormatLibrary.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ExportOptionBlocks.h"
#include "interfaces/ExportRecords.h"
#include "support/system/Utf8.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zentyr::test {
namespace {

constexpr std::int32_t moduleCancelled = 6;

/// A job of a module's one format, opened without options under the driver's steps; its encoded options.
struct PromptedJob
{
    PromptedJob(const wchar_t* module, DialogDriver& driver)
        : library(std::make_unique<DSExportFormatLibrary>(moduleFolder() + module, exportServerVersion))
    {
        const void* information = nullptr;
        driver.startOnNextDialog();
        // A record module's job wants the report's record, which a page module's ignores.
        result = library->initJob(nullptr, &report, 0, nullptr, &job, &information);
    }
    ~PromptedJob()
    {
        if (job)
            (void)library->termJob(job, true);
    }

    template <class Block>
    Block options() const
    {
        Block block{};
        ExportOptionBlock* encoded = nullptr;
        std::uint16_t length = 0;
        EXPECT_EQ(library->encodeOptions(job, &encoded, &length), 0);
        if (encoded) {
            EXPECT_EQ(encoded->size, sizeof(Block));
            std::memcpy(&block, encoded, std::min<std::size_t>(encoded->size, sizeof block));
            (void)library->freeOptions(0, encoded);
        }
        return block;
    }

    ReportRecord report;
    std::unique_ptr<DSExportFormatLibrary> library;
    ExportJob job = nullptr;
    std::int32_t result = -1;
};

void choosePages(HWND dialog, const wchar_t* first, const wchar_t* last)
{
    CheckRadioButton(dialog, allPagesRadio, pageRangeRadio, pageRangeRadio);
    DialogDriver::click(dialog, pageRangeRadio);
    DialogDriver::setText(dialog, firstPageEdit, first);
    DialogDriver::setText(dialog, lastPageEdit, last);
}

TEST(ModuleOptionsDialog, ThePageRangeChosenIsTheJobsAndAnEndBeforeItsStartIsRefused)
{
    for (const wchar_t* module : {L"ztxf_rtf.dll", L"ztxf_wordw.dll"}) {
        SCOPED_TRACE(toUtf8(module));
        DialogDriver driver;
        bool editsEnabledAtFirst = true, refusedInPlace = false;
        driver.then([&](HWND dialog) {
            // Every page at first, and the numbers wait for a range.
            EXPECT_EQ(IsDlgButtonChecked(dialog, allPagesRadio), BST_CHECKED);
            editsEnabledAtFirst = IsWindowEnabled(GetDlgItem(dialog, firstPageEdit));
            choosePages(dialog, L"4", L"2");
            DialogDriver::click(dialog, IDOK);
        });
        driver.then([&](HWND dialog) {
            refusedInPlace = IsWindow(dialog) && GetFocus() == GetDlgItem(dialog, lastPageEdit);
            DialogDriver::setText(dialog, lastPageEdit, L"7");
            DialogDriver::click(dialog, IDOK);
        });
        PromptedJob prompted(module, driver);
        ASSERT_EQ(prompted.result, 0);
        EXPECT_EQ(driver.stepsRun(), 2u);
        EXPECT_FALSE(editsEnabledAtFirst);
        EXPECT_TRUE(refusedInPlace) << "the last page stays selected for another try";
        const auto range = prompted.options<ExportPageRangeOptions>();
        EXPECT_EQ(range.hasRange, 1u);
        EXPECT_EQ(range.firstPage, 4u);
        EXPECT_EQ(range.lastPage, 7u);
    }
}

TEST(ModuleOptionsDialog, TheNumberAndDateFormatsChosenAreTheJobs)
{
    for (const wchar_t* module : {L"ztxf_dif.dll", L"ztxf_rec.dll"}) {
        SCOPED_TRACE(toUtf8(module));
        DialogDriver driver;
        driver.then([](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, reportNumberFormatCheck), BST_UNCHECKED);
            CheckDlgButton(dialog, reportDateFormatCheck, BST_CHECKED);
            DialogDriver::click(dialog, IDOK);
        });
        PromptedJob prompted(module, driver);
        ASSERT_EQ(prompted.result, 0);
        const auto chosen = prompted.options<ExportNumberDateOptions>();
        EXPECT_EQ(chosen.useReportNumberFormat, 0u);
        EXPECT_EQ(chosen.useReportDateFormat, 1u);
    }
}

TEST(ModuleOptionsDialog, CancelOpensNoJob)
{
    for (const wchar_t* module : {L"ztxf_rtf.dll", L"ztxf_wordw.dll", L"ztxf_dif.dll", L"ztxf_rec.dll"}) {
        SCOPED_TRACE(toUtf8(module));
        DialogDriver driver;
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
        PromptedJob prompted(module, driver);
        EXPECT_EQ(prompted.result, moduleCancelled);
        EXPECT_EQ(prompted.job, nullptr);
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
}

} // namespace
} // namespace zentyr::test
