// The formula workshop as a host opens it through the designer interface, under the display: the workshop alone,
// which closes leaving the report as it was, and a new formula, named in the Enter Field Name dialog and written in
// the workshop, which the report then holds as two commands that undo to the bytes saved before, and whose printed
// values are those that SQL computes from the same rows.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/field-dialogs/FieldNameIds.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

class WorkshopHost : public SavingDesignerTest
{
protected:
    /// The editor window of the text editor that the workshop's pane shows; null while it shows none.
    static HWND editorWindow(HWND frame)
    {
        HWND pane = GetDlgItem(frame, workshopPaneId);
        HWND editorFrame = pane ? FindWindowExW(pane, nullptr, L"ZentyrDockFrame", nullptr) : nullptr;
        return editorFrame ? GetDlgItem(editorFrame, editorControlId) : nullptr;
    }

    WorkshopDriver workshop;
};

TEST_F(WorkshopHost, TheWorkshopAloneShowsAndClosingItLeavesTheReportAsItWas)
{
    const SavedStreams before = host.save();
    bool shown = false;
    std::wstring caption;
    workshop.startOnNextWorkshop();
    workshop.thenWhen([](HWND frame) { return IsWindowVisible(frame) != FALSE; },
                      [&](HWND frame) {
                          shown = true;
                          caption = WorkshopDriver::caption(frame);
                          PostMessageW(frame, WM_CLOSE, 0, 0);
                      });
    ASSERT_EQ(designer->formulaWorkshop(0), S_OK) << takeHostError();
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, L"Formula Workshop");
    EXPECT_EQ(host.save(), before);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(WorkshopHost, ANewFormulaIsNamedWrittenAndSavedAsCommandsThatUndo)
{
    const SavedStreams before = host.save();
    DialogDriver naming;
    naming.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fieldNameEdit, L"Answer");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                          [](HWND frame) {
                              for (const wchar_t character : std::wstring_view(L"6 * 7"))
                                  PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                              WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(dialog, IDOK);
    });
    naming.startOnNextDialog();
    ASSERT_EQ(designer->newFormula(0), S_OK) << takeHostError();
    EXPECT_EQ(workshop.stepsRun(), 1u);

    ComPtr<IFormulaFieldDefinitions> formulas;
    ASSERT_EQ(host.report().get_FormulaFields(formulas.put()), S_OK);
    long count = 0;
    ASSERT_EQ(formulas->get_Count(&count), S_OK);
    ASSERT_EQ(count, 1);
    ComPtr<IFormulaFieldDefinition> answer;
    ASSERT_EQ(formulas->get_Item(1, answer.put()), S_OK);
    Bstr text;
    ASSERT_EQ(answer->get_Text(text.put()), S_OK);
    EXPECT_EQ(std::wstring(text.get()), L"6 * 7");
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Edit Formula", L"New Formula"));

    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(host.save(), before);
}

/// The numbers of the report's separated-values export, one a line, in order.
std::vector<double> exportedNumbers(IReport& report, const std::wstring& file)
{
    ComPtr<IExportOptions> options;
    EXPECT_EQ(report.get_ExportOptions(options.put()), S_OK);
    EXPECT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
    EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
    EXPECT_EQ(options->put_DiskFileName(Bstr(file).get()), S_OK);
    EXPECT_EQ(report.Export(Variant(false)), S_OK) << takeHostError();
    std::vector<double> numbers;
    std::ifstream lines{std::filesystem::path(file)};
    for (std::string line; std::getline(lines, line);) {
        std::erase(line, '"');
        if (!line.empty() && line != "\r")
            numbers.push_back(std::stod(line));
    }
    return numbers;
}

TEST_F(WorkshopHost, AFormulaWrittenInTheWorkshopPrintsWhatSqlComputesAndUndoRemovesIt)
{
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, -2.5), (3, 3.25);"};
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    DialogDriver naming;
    naming.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fieldNameEdit, L"Doubled");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                          [](HWND frame) {
                              for (const wchar_t character : std::wstring_view(L"Abs ({orders.amount}) * 2"))
                                  PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                              WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(dialog, IDOK);
    });
    naming.startOnNextDialog();
    ASSERT_EQ(designer->newFormula(0), S_OK) << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Edit Formula", L"New Formula"));
    const auto formulaCount = [&] {
        ComPtr<IFormulaFieldDefinitions> formulas;
        long count = -1;
        EXPECT_EQ(host.report().get_FormulaFields(formulas.put()), S_OK);
        EXPECT_EQ(formulas->get_Count(&count), S_OK);
        return count;
    };
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(formulaCount(), 0) << "undo takes the formula away";
    ASSERT_EQ(designer->performRedo(), S_OK);
    ASSERT_EQ(designer->performRedo(), S_OK);
    ASSERT_EQ(formulaCount(), 1);

    ComPtr<IFieldObject> placed;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{@Doubled}"), 0, 0, placed.put()), S_OK) << takeHostError();
    TempFolder folder;
    EXPECT_EQ(exportedNumbers(host.report(), folder.file(L"doubled.csv")),
              data.numbers("SELECT abs(amount) * 2 FROM orders ORDER BY id"));
}

} // namespace
} // namespace zentyr::test
