#include "document/RDReportSource.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDLineObject.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

std::wstring sectionNames(const RDReportDefinition& report)
{
    std::wstring names;
    for (const RDSection* each : report.sectionOrder())
        names += (names.empty() ? L"" : L" ") + each->getShortName();
    return names;
}

TEST(ReportSource, AReportReadAsASubreportTakesItsPageSectionsIntoItsReportHeaderAndFooter)
{
    const TempFolder folder;
    const std::wstring path = folder.file(L"source.rpt");
    // Long past, so that a stamp of the present cannot pass for it.
    const DateTime saved{dateToDayNumber(2019, 3, 4), timeToSecondOfDay(5, 6, 7)};
    {
        TestReport source;
        RDSection& pageHeader = source.section(AreaPairKind::page);
        RDSection& pageFooter = source.section(AreaPairKind::page, false);
        pageHeader.setHeight(700);
        pageFooter.setHeight(500);
        // A line from the top of the page to its foot.
        const DrawingLayout layout{
            .section = &pageHeader, .start = {0, 100}, .endSection = &pageFooter, .end = {0, 200}};
        source.place(std::make_unique<RDLineObject>(layout), pageHeader, {0, 100, 0, 200});
        source.document->setModificationStamp(saved.day, saved.second);
        ASSERT_OK(source.document->saveDocument(path));
        source.document->closeDocument();
    }

    TestReport main;
    RDReportDocument* subreport = RDFileReportSource(path).openAsSubreport(*main.document);
    ASSERT_NE(subreport, nullptr);
    const RDReportDefinition& definition = *subreport->getReportDefinition();
    EXPECT_EQ(definition.getPageAreaPair(), nullptr);
    EXPECT_EQ(sectionNames(definition), L"RHa RHb D RFa RFb");

    const RDSection& header = *definition.getSectionAt(1);
    const RDSection& footer = *definition.getSectionAt(4);
    EXPECT_EQ(header.getHeight(), 700);
    EXPECT_EQ(footer.getHeight(), 500);
    ASSERT_EQ(header.objects().size(), 1u);
    const auto& line = static_cast<const RDLineObject&>(*header.objects().front());
    EXPECT_EQ(line.getSection(), &header);
    EXPECT_EQ(line.getEndSection(), &footer) << "it still ends where it did";
    // Moving the sections changed nothing of the report that was read, whose stamp tells a refresh whether it has
    // changed since.
    EXPECT_EQ(subreport->getModificationDate(), saved.day);
    EXPECT_EQ(subreport->getModificationTime(), saved.second);
    main.document->removeSubreportDocument(*subreport);
}

} // namespace
} // namespace zentyr::test
