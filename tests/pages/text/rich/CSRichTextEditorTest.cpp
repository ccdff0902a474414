#include "pages/text/rich/CSRichTextEditor.h"

#include "pages/printers/SpecificPrinter.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The editor's parent only takes messages, so that the tests need no display.
class RichTextEditor : public testing::Test
{
protected:
    bool activate() { return editor.activate(HWND_MESSAGE, report.definition(), {10, 10, 210, 40}, 1, 1, 2880, {}); }

    TestReport report;
    CSRichTextEditor editor;
};

TEST_F(RichTextEditor, OpensOverTheReportsPrinterAndNotWhereThePrinterCannotBeOpened)
{
    ASSERT_TRUE(activate()) << "the printer that the report was made with measures the lines";
    EXPECT_NE(editor.control().getSafeHwnd(), nullptr);

    CSRichTextEditor other;
    report.definition().setPrinter(
        std::make_unique<SpecificPrinter>(PrinterNames{.driver = L"winspool", .device = L"Absent", .port = L"FILE:"}),
        DesignPrinter::keep);
    ASSERT_FALSE(report.definition().getPrinter()->isValid()) << "the printer opens nowhere";
    EXPECT_FALSE(other.activate(HWND_MESSAGE, report.definition(), {10, 10, 210, 40}, 1, 1, 2880, {}));
    EXPECT_EQ(other.control().getSafeHwnd(), nullptr) << "no control is left behind";
}

} // namespace
} // namespace zentyr::test
