// The option dialogs that the rich-text, Word, PDF, separated-values, paginated text, data interchange, record-style,
// XML and ODBC modules show when the server opens a job without options, as a prompted export does: driven by control
// id, and judged by the block that the job then encodes for the server.
#include "companions/export/dif/NumberDateOptionsIds.h"
#include "companions/export/odbc/OdbcOptionsIds.h"
#include "companions/export/rtf/RtfOptionsIds.h"
#include "companions/export/sepv/SeparatedValuesOptionsIds.h"
#include "companions/export/text/PaginatedTextOptionsIds.h"
#include "companions/export/xml/XmlOptionsIds.h"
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

// Opens export jobs without options, so that the module has to ask for them, and checks the block
// that the job encodes afterwards. A test queues its steps on a DialogDriver and then constructs a
// PromptedJob, whose constructor runs the dialog to its end and keeps the module's result. The
// steps write what they see into locals captured by reference, and the test reads those once the
// constructor has returned. Where a block is wanted, options() copies it out, and its texts may be
// read only while the PromptedJob lives.
constexpr std::int32_t moduleCancelled = 6;
/// The ODBC module names its one format by this index.
constexpr std::uint32_t odbcFormat = 101;

/// A job of a module's one format, opened without options under the driver's steps; its encoded options.
struct PromptedJob
{
    // The driver must already hold its steps, as the dialog opens and closes within this
    // constructor. A failing or cancelled job throws nothing here: the caller has to look at
    // result before it asks for options.
    PromptedJob(const wchar_t* module, DialogDriver& driver, std::uint32_t format = 0)
        : library(std::make_unique<DSExportFormatLibrary>(moduleFolder() + module, exportServerVersion))
    {
        const void* information = nullptr;
        // Armed before initJob, because that call itself shows the dialog and comes back only when
        // the dialog is done.
        driver.startOnNextDialog();
        // A record module's job wants the report's record, which a page module's ignores.
        result = library->initJob(nullptr, &report, format, nullptr, &job, &information);
    }
    // The block goes back before its job ends, and both go before the library, since members are
    // destroyed after the destructor's body has run. After a cancel both pointers are null and
    // neither call is made.
    ~PromptedJob()
    {
        if (encoded)
            (void)library->freeOptions(0, encoded);
        if (job)
            (void)library->termJob(job, true);
    }

    /// The block that the job encodes, whose texts live within the module's block until the job goes.
    template <class Block>
    Block options()
    {
        Block block{};
        std::uint16_t length = 0;
        // A second call would overwrite the only pointer to the first block, and the destructor
        // could then free just the later one.
        EXPECT_EQ(encoded, nullptr) << "one block a job";
        EXPECT_EQ(library->encodeOptions(job, &encoded, &length), 0);
        if (encoded) {
            EXPECT_EQ(encoded->size, sizeof(Block));
            // Copying the smaller of the two sizes keeps within both blocks even when the size
            // check above has failed; whatever is not copied stays zero.
            std::memcpy(&block, encoded, std::min<std::size_t>(encoded->size, sizeof block));
        }
        return block;
    }

    // initJob gets this record's address. Members are destroyed in reverse order, so standing
    // ahead of the library makes the record outlive it.
    ReportRecord report;
    std::unique_ptr<DSExportFormatLibrary> library;
    ExportJob job = nullptr;
    ExportOptionBlock* encoded = nullptr;
    std::int32_t result = -1;
};

void choosePages(HWND dialog, const wchar_t* first, const wchar_t* last)
{
    // CheckRadioButton only moves the mark and sends the dialog no click, so the click that
    // follows is what tells the dialog of the choice.
    CheckRadioButton(dialog, allPagesRadio, pageRangeRadio, pageRangeRadio);
    DialogDriver::click(dialog, pageRangeRadio);
    DialogDriver::setText(dialog, firstPageEdit, first);
    DialogDriver::setText(dialog, lastPageEdit, last);
}

TEST(ModuleOptionsDialog, ThePageRangeChosenIsTheJobsAndAnEndBeforeItsStartIsRefused)
{
    for (const wchar_t* module : {L"ztxf_rtf.dll", L"ztxf_wordw.dll", L"ztxf_pdf.dll"}) {
        SCOPED_TRACE(toUtf8(module));
        DialogDriver driver;
        // Each flag starts at the value that fails the test, so a step that never ran cannot pass
        // for a good result.
        bool editsEnabledAtFirst = true, refusedInPlace = false;
        driver.then([&](HWND dialog) {
            // Every page at first, and the numbers wait for a range.
            EXPECT_EQ(IsDlgButtonChecked(dialog, allPagesRadio), BST_CHECKED);
            // Read before choosePages, which picks the range and so would change what is being
            // observed.
            editsEnabledAtFirst = IsWindowEnabled(GetDlgItem(dialog, firstPageEdit));
            choosePages(dialog, L"4", L"2");
            DialogDriver::click(dialog, IDOK);
        });
        driver.then([&](HWND dialog) {
            // The refusal has to leave the same dialog open with the focus on the last page. Only
            // that field is corrected here, so the 4 typed in the first step must survive for the
            // range to come out as 4 to 7.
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
            // Only one of the two boxes is ticked, so a module that swapped the two flags would be
            // caught.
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

TEST(ModuleOptionsDialog, TheXmlFileNameAndMultipleFilesChosenAreTheJobs)
{
    // Both values are tried because the box starts ticked: true alone would also pass if the
    // dialog ignored the box.
    for (const bool multiple : {false, true}) {
        SCOPED_TRACE(multiple);
        DialogDriver driver;
        bool multipleAtFirst = false;
        // A text that the field is not expected to hold, so that an empty name must really have
        // been read from the dialog.
        std::wstring nameAtFirst = L"?";
        driver.then([&](HWND dialog) {
            multipleAtFirst = IsDlgButtonChecked(dialog, xmlMultipleFilesCheck) == BST_CHECKED;
            nameAtFirst = DialogDriver::text(dialog, xmlFileNameEdit);
            // The dash and the umlaut lie outside ASCII, so a name narrowed on its way to the
            // block would not compare equal.
            DialogDriver::setText(dialog, xmlFileNameEdit, L"C:\\Exports\\Sales – März.xml");
            CheckDlgButton(dialog, xmlMultipleFilesCheck, multiple ? BST_CHECKED : BST_UNCHECKED);
            DialogDriver::click(dialog, IDOK);
        });
        PromptedJob prompted(L"ztxf_xml.dll", driver);
        ASSERT_EQ(prompted.result, 0);
        EXPECT_TRUE(multipleAtFirst) << "several files are allowed until the user says otherwise";
        EXPECT_EQ(nameAtFirst, L"");
        const auto chosen = prompted.options<ExportXmlOptions>();
        // Members of the packed block are read into values of their own, aligned.
        const wchar_t* fileName = chosen.fileName;
        const std::uint16_t allowMultipleFiles = chosen.allowMultipleFiles;
        // Stops here on a null name, since building a wstring from a null pointer is undefined.
        ASSERT_NE(fileName, nullptr);
        EXPECT_EQ(std::wstring(fileName), L"C:\\Exports\\Sales – März.xml");
        EXPECT_EQ(allowMultipleFiles, multiple ? 1u : 0u);
    }
}

// The data source and the table must be named; the password goes into a field that hides it and starts empty, and
// goes back with the options chosen, for the export that the dialog prepared to log on with.
TEST(ModuleOptionsDialog, TheOdbcDataSourceAndTableAreAskedForAndThePasswordIsTypedHidden)
{
    DialogDriver driver;
    std::vector<bool> refusedOn; // whether each refusal left the focus on the field that was missing
    bool hidden = false, passwordEmptyAtFirst = false;
    driver.then([&](HWND dialog) {
        // ES_PASSWORD is the edit control style that shows a mask character in place of what is
        // typed.
        hidden = (GetWindowLongW(GetDlgItem(dialog, odbcPasswordEdit), GWL_STYLE) & ES_PASSWORD) != 0;
        passwordEmptyAtFirst = DialogDriver::text(dialog, odbcPasswordEdit).empty();
        // The table is filled in and the data source left empty, so the first refusal can only be
        // about the source. The next step turns this round: it names the source and clears the
        // table.
        DialogDriver::setText(dialog, odbcTableEdit, L"sales");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        refusedOn.push_back(GetFocus() == GetDlgItem(dialog, odbcDataSourceEdit));
        DialogDriver::setText(dialog, odbcDataSourceEdit, L"Warehouse");
        DialogDriver::setText(dialog, odbcTableEdit, L"");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        refusedOn.push_back(GetFocus() == GetDlgItem(dialog, odbcTableEdit));
        DialogDriver::setText(dialog, odbcTableEdit, L"sales 2027");
        DialogDriver::setText(dialog, odbcUserEdit, L"clerk");
        // The quote, the semicolon and the dashes mean something in SQL or in a connection string;
        // the block must hold them just as typed, neither escaped nor cut off.
        DialogDriver::setText(dialog, odbcPasswordEdit, L"s3cret;'--");
        DialogDriver::click(dialog, IDOK);
    });
    PromptedJob prompted(L"ztxf_odbc.dll", driver, odbcFormat);
    ASSERT_EQ(prompted.result, 0);
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(passwordEmptyAtFirst);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(refusedOn, (std::vector<bool>{true, true}));
    const auto chosen = prompted.options<ExportOdbcOptions>();
    const wchar_t* dataSource = chosen.dataSourceName;
    const wchar_t* user = chosen.userId;
    const wchar_t* password = chosen.password;
    const wchar_t* table = chosen.tableName;
    ASSERT_TRUE(dataSource && user && password && table);
    EXPECT_EQ(std::wstring(dataSource), L"Warehouse");
    EXPECT_EQ(std::wstring(user), L"clerk");
    EXPECT_EQ(std::wstring(table), L"sales 2027");
    EXPECT_EQ(std::wstring(password), L"s3cret;'--");
}

// Comma- and tab-separated values ask for the number and date formats alone; the delimited formats also for the
// string delimiter, one character, and the field delimiter, any text.
TEST(ModuleOptionsDialog, TheSeparatedValuesChosenAreTheJobsAndALongerStringDelimiterIsRefused)
{
    for (const std::uint32_t format : {0u, 1u}) {
        SCOPED_TRACE(format);
        DialogDriver driver;
        bool delimitersOffered = true;
        driver.then([&](HWND dialog) {
            // GetDlgItem gives null for a control that the dialog does not have, so this tells a
            // missing field from one that is merely disabled.
            delimitersOffered = GetDlgItem(dialog, fieldDelimiterEdit) != nullptr;
            CheckDlgButton(dialog, sepvNumberFormatCheck, BST_CHECKED);
            DialogDriver::click(dialog, IDOK);
        });
        PromptedJob prompted(L"ztxf_sepv.dll", driver, format);
        ASSERT_EQ(prompted.result, 0);
        EXPECT_FALSE(delimitersOffered);
        const auto chosen = prompted.options<ExportSeparatedValuesOptions>();
        EXPECT_EQ(chosen.useReportNumberFormat, 1u);
        EXPECT_EQ(chosen.useReportDateFormat, 0u);
        // With no delimiter asked for, the block carries the null character rather than a default
        // quote.
        EXPECT_EQ(chosen.stringDelimiter, 0);
    }
    for (const std::uint32_t format : {2u, 3u}) {
        SCOPED_TRACE(format);
        DialogDriver driver;
        bool refusedInPlace = false;
        std::wstring fieldAtFirst;
        driver.then([&](HWND dialog) {
            fieldAtFirst = DialogDriver::text(dialog, fieldDelimiterEdit);
            // Two characters where one is allowed. The field delimiter and the date box are set in
            // this same step and not touched again, so finding them in the block also shows that a
            // refusal keeps the other entries.
            DialogDriver::setText(dialog, stringDelimiterEdit, L"''");
            // The blanks around the bar are part of the delimiter and must not be trimmed.
            DialogDriver::setText(dialog, fieldDelimiterEdit, L" | ");
            CheckDlgButton(dialog, sepvDateFormatCheck, BST_CHECKED);
            DialogDriver::click(dialog, IDOK);
        });
        driver.then([&](HWND dialog) {
            refusedInPlace = IsWindow(dialog) && GetFocus() == GetDlgItem(dialog, stringDelimiterEdit);
            DialogDriver::setText(dialog, stringDelimiterEdit, L"'");
            DialogDriver::click(dialog, IDOK);
        });
        // The steps are the same for both delimited formats, so each pass needs a driver and a job
        // of its own.
        PromptedJob prompted(L"ztxf_sepv.dll", driver, format);
        ASSERT_EQ(prompted.result, 0);
        EXPECT_EQ(driver.stepsRun(), 2u);
        EXPECT_EQ(fieldAtFirst, L",");
        EXPECT_TRUE(refusedInPlace);
        const auto chosen = prompted.options<ExportSeparatedValuesOptions>();
        const wchar_t* field = chosen.fieldDelimiter;
        const wchar_t quote = chosen.stringDelimiter;
        EXPECT_EQ(chosen.useReportNumberFormat, 0u);
        EXPECT_EQ(chosen.useReportDateFormat, 1u);
        EXPECT_EQ(quote, L'\'');
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::wstring(field), L" | ");
    }
}

// Paginated text asks for the lines of a page and the characters to the inch; plain and tab-separated text ask for
// nothing.
TEST(ModuleOptionsDialog, ThePaginatedTextChosenIsTheJobsAndTheOtherTextFormatsAskNothing)
{
    DialogDriver driver;
    bool perInchEnabledAtFirst = true;
    std::wstring linesAtFirst;
    driver.then([&](HWND dialog) {
        linesAtFirst = DialogDriver::text(dialog, linesPerPageEdit);
        perInchEnabledAtFirst = IsWindowEnabled(GetDlgItem(dialog, charactersPerInchEdit));
        // Zero lines must be refused. The second step then finds the dialog still open and enters
        // 25, which is why two steps are expected to have run.
        DialogDriver::setText(dialog, linesPerPageEdit, L"0");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, linesPerPageEdit, L"25");
        CheckRadioButton(dialog, defaultPerInchRadio, chosenPerInchRadio, chosenPerInchRadio);
        // As with the page range, the click follows the mark so that the dialog learns of the
        // choice before the number is typed.
        DialogDriver::click(dialog, chosenPerInchRadio);
        DialogDriver::setText(dialog, charactersPerInchEdit, L"16");
        DialogDriver::click(dialog, IDOK);
    });
    PromptedJob prompted(L"ztxf_text.dll", driver, 2);
    ASSERT_EQ(prompted.result, 0);
    EXPECT_EQ(driver.stepsRun(), 2u) << "no page of no lines";
    EXPECT_EQ(linesAtFirst, L"60");
    EXPECT_FALSE(perInchEnabledAtFirst);
    const auto chosen = prompted.options<ExportPaginatedTextOptions>();
    EXPECT_EQ(chosen.linesPerPage, 25u);
    EXPECT_EQ(chosen.useDefaultCharactersPerInch, 0u);
    EXPECT_EQ(chosen.userDefinedCharactersPerInch, 16u);

    for (const std::uint32_t format : {0u, 1u}) {
        // This driver has no steps: the job must open with result 0 without any dialog to answer.
        DialogDriver none;
        PromptedJob plain(L"ztxf_text.dll", none, format);
        EXPECT_EQ(plain.result, 0);
        EXPECT_EQ(none.stepsRun(), 0u);
    }
}

TEST(ModuleOptionsDialog, CancelOpensNoJob)
{
    // Separated values and text are opened in formats that show a dialog; text formats 0 and 1
    // would open a job at once and leave nothing to cancel.
    for (const auto& [module, format] :
         {std::pair(L"ztxf_rtf.dll", 0u), std::pair(L"ztxf_wordw.dll", 0u), std::pair(L"ztxf_dif.dll", 0u),
          std::pair(L"ztxf_rec.dll", 0u), std::pair(L"ztxf_xml.dll", 0u), std::pair(L"ztxf_odbc.dll", odbcFormat),
          std::pair(L"ztxf_pdf.dll", 0u), std::pair(L"ztxf_sepv.dll", 3u), std::pair(L"ztxf_text.dll", 2u)}) {
        SCOPED_TRACE(toUtf8(module));
        DialogDriver driver;
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
        PromptedJob prompted(module, driver, format);
        EXPECT_EQ(prompted.result, moduleCancelled);
        // With no job there is nothing to encode either, so options() is not called and the
        // destructor has nothing to release.
        EXPECT_EQ(prompted.job, nullptr);
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
}

} // namespace
} // namespace zentyr::test
