// The view of an on-demand subreport, reached by drilling into its caption on a page of the main report: it names
// the subreport and the point drilled at, and its pages show the lines of the order drilled into, as SQL gives them.
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/com/ComErrors.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/export/LinesSubreport.h"
#include "tests/pages/formatted/PageReading.h"

#include <gtest/gtest.h>

#include <oleauto.h>

namespace zentyr::test {
namespace {

// Handed as the last argument to each job call below; IUnknown serves, since these tests look only
// at the codes that come back.
const IID& errTarget = IID_IUnknown;

// Lies relative to the details section that holds it, so a point on the page is the section's own
// place plus this one.
constexpr TwipsRect captionPlace{3000, 100, 6000, 400};

// Both reports read one SQLite database: the main report prints a details section for each order,
// with the caption of the lines subreport in it. Members are built in the order declared, so
// `data` and `report` must stand before the references taken from them, and the constructor's body
// may use them all.
class OnDemandSubreportView : public testing::Test
{
protected:
    OnDemandSubreportView()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"), {0, 100, 1000, 400});
        // High enough for the id field and the caption, which both start 100 twips down.
        report.detail().setHeight(600);

        placeLinesSubreport(report, sub, data, captionPlace).setOnDemand(true);
        RDDatabaseFieldDefinition* amount = nullptr;
        // A check that does not return, as gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.amount", amount));
        for (RDSection* section : subreport.sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail) {
                const FieldObjectStyle style{
                    getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field)};
                // The section is named twice: the object is built for it and then handed over to
                // it, and the two must agree.
                subreport.insertObject(std::make_unique<RDFieldObject>(section, *amount, style), *section,
                                       {0, 0, 2000, 300});
            }
    }

    /// The page as page records, read back.
    ReadPage pageOf(const DSPageRequest* view, std::uint32_t number)
    {
        // A null view asks for the main report's own pages; a request filled by drillDown asks for
        // the pages of what was drilled into. Pages count from 1.
        VARIANT rendered;
        VariantInit(&rendered);
        EXPECT_HRESULT_SUCCEEDED(job().renderPageEpf(view, L"", number, VT_ARRAY | VT_UI1, rendered, errTarget));
        std::vector<std::byte> bytes;
        // The check above does not stop a function that returns a value, so a failed render gets
        // this far; its bytes then stay empty and no array is touched.
        if (rendered.vt == (VT_ARRAY | VT_UI1)) {
            const auto* data = static_cast<const std::byte*>(rendered.parray->pvData);
            bytes.assign(data, data + rendered.parray->rgsabound[0].cElements);
        }
        // This frees the array, so the bytes have to be copied out before it.
        VariantClear(&rendered);
        return readPage(bytes);
    }

    PrintExportJob& job() const { return PrintExportJob::of(*report.document); }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER); INSERT INTO orders VALUES (1), (2), (3);"
                       "CREATE TABLE lines(id INTEGER, order_id INTEGER, amount REAL);"
                       "INSERT INTO lines VALUES (1, 1, 1.5), (2, 3, 4), (3, 3, 5.25), (4, 1, 2.5), (5, 3, 6);"};
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
};

TEST_F(OnDemandSubreportView, ShowsTheLinesOfTheOrderWhoseCaptionWasDrilledInto)
{
    // The third order's details, the third details section of the first page.
    const ReadPage first = pageOf(nullptr, 1);
    std::vector<ReadPage::Section> details;
    for (const ReadPage::Section& section : first.sections)
        if (section.flags & static_cast<std::uint8_t>(EpfSectionFlag::detailOrRepeated))
            details.push_back(section);
    // One section an order; index 2 below is the third order only while no other section carries
    // the flag.
    ASSERT_EQ(details.size(), 3u);
    const std::int32_t x = details[2].x + captionPlace.left + 100;
    const std::int32_t y = details[2].y + captionPlace.top + 100;

    // Filled by drillDown and then given back to the job as the view, which is how the later calls
    // know that they are about the subreport.
    DSPageRequest drilled;
    ASSERT_HRESULT_SUCCEEDED(job().drillDown(nullptr, L"", 1, x, y, drilled, errTarget));
    EXPECT_FALSE(drilled.reportName.empty());
    EXPECT_EQ(drilled.containingPageNumber, 1);
    EXPECT_EQ(drilled.xOffset, x);
    EXPECT_EQ(drilled.yOffset, y);

    std::uint32_t last = 0;
    ASSERT_HRESULT_SUCCEEDED(job().getLastPageNumber(&drilled, L"", last, errTarget));
    // With a single page, reading page 1 below reads each line that the view shows.
    ASSERT_EQ(last, 1u);
    std::vector<std::wstring> amounts;
    for (const ReadPage::Field& field : pageOf(&drilled, 1).fields)
        for (const std::wstring& line : field.lines)
            amounts.push_back(line);
    std::vector<std::wstring> expected;
    // Two decimals as the field prints them, so 4 is expected as 4.00, followed by 5.25 and 6.00.
    // Widening char by char is enough for digits and points.
    for (const std::string& row : data.rows("SELECT printf('%.2f', amount) FROM lines WHERE order_id = 3 ORDER BY id"))
        expected.push_back(std::wstring(row.begin(), row.end()));
    EXPECT_EQ(amounts, expected);

    // Beside the caption there is nothing to drill into.
    DSPageRequest nothing;
    // The height is still that of the caption, so only the horizontal miss can be the cause of the
    // refusal.
    EXPECT_EQ(job().drillDown(nullptr, L"", 1, details[2].x + captionPlace.right + 500, y, nothing, errTarget),
              automationErrorCode(31415));
}

} // namespace
} // namespace zentyr::test
