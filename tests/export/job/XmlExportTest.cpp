// The export sink before the XML export module: the report's XML tags are named when that module is given the report.
#include "export/DSExportDestinationLibrary.h"
#include "export/sinks/DSExportModuleSink.h"
#include "interfaces/ExportOptionBlocks.h"
#include "model/objects/RDXmlTag.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"

#include <algorithm>

namespace zentyr::test {
namespace {

// Exports a report of two fields through a sink that is put together by hand from a format module,
// the disk destination and the report's data source, then reads the written file back as one tag
// name per line. The setup refers to the document, both libraries and the options by plain
// pointers, so these locals are declared before the sink and outlive it. The names are counted by
// kind, and the tag of one field is also checked on the report object itself.
TEST(XmlExport, TheXmlModuleIsGivenAReportWhoseEveryElementHasATagOfItsOwn)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (1), (2);");
    TestReport report;
    startWithItemIds(report, data);
    RDFieldObject& amount =
        report.placeField(report.detail(), report.addFormula(L"Twice", L"{items.id} * 2"), {800, 0, 1600, 220});

    DSExportFormatLibrary format(moduleFolder() + L"v2azir.dll", exportServerVersion);
    ASSERT_NE(format.getList(), nullptr);
    std::vector<std::unique_ptr<DSExportDestinationLibrary>> destinations =
        enumerateDestinationModules(L"u2d*.dll", exportServerVersion);
    // Picked by base name, since the wildcard can match several destination modules and their
    // order is not relied on.
    const auto disk = std::ranges::find_if(
        destinations, [](const auto& binder) { return binder->getLibraryBaseName() == L"u2ddisk"; });
    ASSERT_NE(disk, destinations.end());
    TempFolder folder;
    const std::wstring target = folder.file(L"tags.txt");
    ExportDiskOptions options;
    // Only the pointer is stored, so target must stay alive and unchanged until the export has
    // run.
    options.fileName = target.c_str();

    DataSourceManager& manager = report.document->savedData().manager();
    ExportSinkSetup setup;
    setup.document = report.document.get();
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), setup.dataSource));
    setup.format = &format;
    setup.formatEntry = *static_cast<const ExportFormatEntry*>(format.getList()->entries[0]);
    setup.destination = disk->get();
    setup.destinationEntry = *static_cast<const ExportDestinationEntry*>((*disk)->getList()->entries[0]);
    setup.destinationOptions = reinterpret_cast<const ExportOptionBlock*>(&options);
    setup.showProgress = false;
    std::unique_ptr<DSExportModuleSink> sink = DSExportModuleSink::create(setup);
    ASSERT_NE(sink, nullptr) << errorChainText();
    ASSERT_OK(sink->runExport(nullptr)) << errorChainText();
    // The sink is destroyed before the file is read, so that nothing it holds on the output is
    // still open or unwritten.
    sink.reset();

    // The report's tag, then those of each area, its sections and their objects, every one named by the report's
    // fixed scheme: the report's elements share their names by kind.
    const std::vector<std::uint8_t> bytes = readFileBytes(target);
    const std::vector<std::string> names = linesOf(std::string(bytes.begin(), bytes.end()), "\n");
    const std::size_t areas = std::ranges::count(names, "FormattedArea");
    EXPECT_GE(areas, 3u) << testing::PrintToString(names);
    // One section for each area; the cast matches the signed type that count returns.
    EXPECT_EQ(std::ranges::count(names, "FormattedSection"), static_cast<std::ptrdiff_t>(areas));
    EXPECT_EQ(std::ranges::count(names, "FormattedField"), 2);
    EXPECT_EQ(names.front(), "FormattedReport");
    // One name for the report, two for each area (its own and its section's) and two for the
    // fields: with five areas, 1 + 10 + 2 = 13. The exact total rules out tags of any other name.
    EXPECT_EQ(names.size(), 1 + 2 * areas + 2) << testing::PrintToString(names);
    EXPECT_EQ(amount.getXmlTag().getName(), L"FormattedField");
}

} // namespace
} // namespace zentyr::test
