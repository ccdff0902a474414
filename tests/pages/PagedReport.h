// A report over a small SQLite table of orders, with its data source, formatting context and page generator, for the
// tests of page generation and of the formatted pages. Sections start with height 0 but the details (1000), so that
// where pages break follows from the heights and can be worked out by hand.
#pragma once

#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/areas/RDSectionOptions.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/generator/PFPageStartState.h"
#include "document/RDReportDocument.h"
#include "records/layout/DSRecordLayout.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StateHost.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {

// Stands in as the owner of the data source that run() creates, with fixed answers: a main report,
// no deferred database, no subreports. Removal does nothing because PagedReport itself owns the
// source.
class NoManager final : public DSDataSourceOwner
{
public:
    void removeDataSource(DSDataSourceBase&) override {}
    bool isDatabaseDeferred() const override { return false; }
    std::uint16_t indexOfDataSource(const DSDataSourceBase*) const override { return 0; }
    bool ownsMainReport() const override { return true; }
    DSDataSourceBase* findSubreportDataSource(std::uint32_t, std::uint16_t) override { return nullptr; }
};

// Without margins, and with the other sections at height 0, a page has room for 10000 / 1000 = 10
// details.
inline constexpr Twips pageHeight = 10000;
inline constexpr TwipsSize pageSize{12000, pageHeight};
inline const PageMargins noMargins{0, 0, 0, 0};

/// Orders 1..count in regions of `perRegion` orders each; order i has the amount i * 1.25 and the note "Note i".
struct PagedReport
{
    explicit PagedReport(int count, int perRegion = 1000)
        : data("CREATE TABLE orders(id INTEGER, region INTEGER, amount REAL, note TEXT); "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(count) + ") INSERT INTO orders SELECT i, (i - 1) / " + std::to_string(perRegion) +
               ", i * 1.25, 'Note ' || i" + " FROM n WHERE i <= " + std::to_string(count) + ";")
    {
        test::addSqliteTable(report.definition(), data, L"orders");
        // True for each order, as ids start at 1: the report has a selection formula that leaves
        // no record out.
        report->setFormulaText(*report->getRecordSelection(), L"{orders.id} > 0", FormulaSyntax::zentyrScript);
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        // Must follow the loop, which sets the detail section to 0 as well.
        report.detail().setHeight(1000);
    }
    ~PagedReport()
    {
        // Users go before what they use: the generator works on the context, the context on the
        // source, and the source on the state and layout. Left to the members' own destructors,
        // the source would go only after the state and layout had been released.
        generator.reset();
        context.reset();
        dataSource.reset();
        if (state)
            state->release();
        if (layout)
            layout->release();
    }
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    RDReportDefinition* operator->() const { return &report.definition(); }

    RDGroupAreaPair& groupByRegion()
    {
        // The constructor's loop ran before these sections existed, so their heights are set to 0
        // here. Group before the first run(), since the layout takes its levels from the group
        // count only once.
        RDGroupAreaPair& group = report.addGroup(report.column(L"orders.region"));
        groupHeader().setHeight(0);
        groupFooter().setHeight(0);
        return group;
    }
    RDSection& groupHeader() const { return report.section(AreaPairKind::group, true, 0); }
    RDSection& groupFooter() const { return report.section(AreaPairKind::group, false, 0); }
    RDSection& reportHeader() const { return report.section(AreaPairKind::report, true); }
    RDSection& reportFooter() const { return report.section(AreaPairKind::report, false); }
    RDSection& pageHeader() const { return report.section(AreaPairKind::page, true); }
    RDSection& pageFooter() const { return report.section(AreaPairKind::page, false); }

    /// Reads the records, and makes a fresh formatting context and generator over them.
    PFPageGenerator& run()
    {
        // Only the first call builds the layout, state and source; later calls keep them and
        // merely start the pages afresh.
        if (!dataSource) {
            // The upper level follows the groups: 1 without any, 2 with the region group.
            const LevelRange levels{0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true};
            layout = new DSRecordLayout(report.definition());
            // This reference, like the state's below, is the one that the destructor releases.
            layout->addRef();
            EXPECT_OK(layout->build(levels, false));
            state = new DSReportState(*layout, host);
            state->addRef();
            EXPECT_OK(DSDataSource::create(*layout, report->getDatabaseDefinition(), nullptr, state, dataSource));
            dataSource->setManager(&owner);
            DSReportChangeSet changes;
            // The analysis gets the change set first, the source is then told of it, and only
            // after that does processing start.
            EXPECT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
            EXPECT_OK(dataSource->onReportChanged(*state, changes, false));
            EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        }
        return restart();
    }

    /// As a print does: through the data source that the document's manager keeps, which evaluates formulas.
    PFPageGenerator& runThroughDocument()
    {
        if (!shared) {
            DataSourceManager& manager = report.document->savedData().manager();
            EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), shared));
            // EXPECT_OK records a failure and carries on, so the throw keeps a null source from
            // being used below.
            if (!shared)
                throw std::runtime_error("The report has no data source.");
            EXPECT_OK(manager.checkForDataSourceChanges(shared, {}));
            EXPECT_OK(shared->startBackgroundProcessing(nullptr, 0, false));
        }
        return restart();
    }

    // The document's source wins once it is set, even if run() is called afterwards. One of the
    // two run methods must have come first, or there is no source to return.
    DSDataSourceBase& source() const { return shared ? *shared : *dataSource; }

    PFPageGenerator& restart()
    {
        // The old generator holds on to the old context, so it goes before the assignment below
        // destroys that context. References to an earlier generator or its pages end here, while
        // the source and its records stay.
        generator.reset();
        context = std::make_unique<PFFormattingContext>(report.document.get(), &source(), nullptr);
        EXPECT_OK(context->initialise());
        EXPECT_OK(PFPageGenerator::create(source(), nullptr, nullptr, *context, noMargins, nullptr, generator));
        return *generator;
    }

    std::uint32_t countPages()
    {
        bool complete = false;
        // The call reports through `complete` whether it got to the end; the count itself is then
        // the context's last page number.
        EXPECT_OK(generator->determineTotalPageCount(pageSize, complete, 0, 0, nullptr));
        EXPECT_TRUE(complete);
        return context->getLastPageNumber();
    }

    /// Each section of the page: "D3" (detail of record 3), "GH", "GF", "RH", "RF", "PH", "PF"; repeated ones "GH*";
    /// with `placeholders` also the placeholders of hidden areas, as "GH-".
    std::vector<std::wstring> sectionsOf(std::uint32_t pageNumber, bool placeholders = false)
    {
        // Passed by reference, so getPage can change it: the check below catches a stop at another
        // page, and the lookup uses the page actually reached.
        std::uint32_t reached = pageNumber;
        EXPECT_OK(generator->getPage(reached, pageSize));
        EXPECT_EQ(reached, pageNumber);
        std::vector<std::wstring> names;
        PFFormattedPage* page = context->getPage(reached);
        EXPECT_NE(page, nullptr);
        if (!page)
            return names;
        for (const auto& section : page->sections()) {
            if (section->isExtra() && !placeholders)
                continue;
            const RDSection& design = *section->getReportSection();
            std::wstring name;
            switch (design.getAreaPairKind()) {
            // Record numbers count from 0, so record 2 is named "D3".
            case AreaPairKind::detail: name = L"D" + std::to_wstring(section->getCurrentRecordNumber() + 1); break;
            case AreaPairKind::group: name = design.isHeader() ? L"GH" : L"GF"; break;
            case AreaPairKind::report: name = design.isHeader() ? L"RH" : L"RF"; break;
            default: name = design.isHeader() ? L"PH" : L"PF";
            }
            if (section->isRepeated())
                name += L"*";
            if (section->isExtra())
                name += L"-";
            // A section divided between pages also tells its height on this one: a first detail
            // with 4000 here is "D1~4000". The marks come in the order "*", "-", "~".
            if (section->isSplit() || section->isContinuedFromPreviousPage())
                name += L"~" + std::to_wstring(section->getHeight());
            names.push_back(name);
        }
        return names;
    }

    /// The top of each section of the page, as `sectionsOf` lists them.
    std::vector<Twips> topsOf(std::uint32_t pageNumber)
    {
        // Called for its effect, which is to have the page formatted and checked; the names are
        // dropped. Both skip the extra sections, so the tops match the names one to one.
        sectionsOf(pageNumber);
        std::vector<Twips> tops;
        if (PFFormattedPage* page = context->getPage(pageNumber))
            for (const auto& section : page->sections())
                if (!section->isExtra())
                    tops.push_back(section->getY());
        return tops;
    }

    /// Where each page starts, as the context's states say: the page's first record.
    std::vector<std::uint32_t> pageStarts() const
    {
        // Formats nothing itself, so it lists only the starts that the context has recorded so
        // far. The numbers are as stored, without the 1 that sectionsOf adds.
        std::vector<std::uint32_t> starts;
        for (std::size_t index = 0; index < context->pageStartStates().size(); ++index)
            starts.push_back(context->pageStartStates().at(index)->getRecordPosition().current.recordNumber);
        return starts;
    }

    test::TestReport report;
    test::SqliteFixture data;
    // The state and the source are given this host and the owner below, which as members outlast
    // both, since the destructor's body drops those first.
    StateHost host;
    NoManager owner;
    DSRecordLayout* layout = nullptr;
    DSReportState* state = nullptr;
    std::unique_ptr<DSDataSource> dataSource;
    // Null until runThroughDocument() gets it from the document's manager.
    DSDataSourceBase* shared = nullptr;
    std::unique_ptr<PFFormattingContext> context;
    std::unique_ptr<PFPageGenerator> generator;
};

} // namespace zentyr::test
