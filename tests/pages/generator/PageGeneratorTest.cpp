// Pages of a report over a small SQLite table. The sections have heights but no objects, so that where pages break
// follows from the heights alone and can be worked out by hand.
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/generator/PFPageStartState.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/pages/PagedReport.h"
#include "support/dates/Dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zentyr {
namespace {

using test::PagedReport;
using test::pageHeight;
using test::pageSize;

std::vector<std::wstring> details(int from, int to)
{
    std::vector<std::wstring> names;
    for (int record = from; record <= to; ++record)
        names.push_back(L"D" + std::to_wstring(record));
    return names;
}

std::vector<std::wstring> operator+(std::vector<std::wstring> left, const std::vector<std::wstring>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

TEST(PageGenerator, BreaksPagesByTheSectionsHeightsAndHoldsEveryRecordOnceInOrder)
{
    PagedReport paged(25);
    paged.reportHeader().setHeight(2000);
    paged.run();
    EXPECT_EQ(paged.countPages(), 3u);
    EXPECT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"RH"} + details(1, 8));
    EXPECT_EQ(paged.sectionsOf(2), details(9, 18));
    EXPECT_EQ(paged.sectionsOf(3), details(19, 25));
}

TEST(PageGenerator, CountingAndFormattingBreakPagesAlikeAndPageNAloneIsThePageInSequence)
{
    PagedReport paged(47, 6);
    paged.groupByRegion();
    paged.groupHeader().setHeight(700);
    paged.groupFooter().setHeight(400);
    paged.pageHeader().setHeight(600);
    paged.pageFooter().setHeight(500);
    paged.run();
    const std::uint32_t pages = paged.countPages();
    const std::vector<std::uint32_t> counted = paged.pageStarts();
    ASSERT_GT(pages, 3u);

    std::map<std::uint32_t, std::vector<std::wstring>> inSequence;
    paged.restart();
    for (std::uint32_t page = 1; page <= pages; ++page)
        inSequence[page] = paged.sectionsOf(page);
    EXPECT_EQ(paged.pageStarts(), counted);

    std::vector<std::wstring> all;
    for (const auto& [page, names] : inSequence)
        for (const std::wstring& name : names)
            if (name[0] == L'D')
                all.push_back(name);
    EXPECT_EQ(all, details(1, 47));

    for (std::uint32_t page : {pages, 3u, 2u}) {
        paged.restart();
        paged.generator->setSkipTotalPageCount(true);
        EXPECT_EQ(paged.sectionsOf(page), inSequence[page]) << "page " << page;
    }
}

TEST(PageGenerator, APageThatACancelStoppedIsNotKeptAndIsWholeWhenAskedForAgain)
{
    PagedReport paged(25);
    paged.run();
    paged.source().setCancelled(true, true);
    std::uint32_t page = 1;
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    EXPECT_EQ(paged.context->getPage(1), nullptr) << "the page stopped at its first record";

    // The same pages, asked for by the next request once the cancel is over.
    paged.source().setCancelled(false, true);
    paged.generator.reset();
    ASSERT_OK(PFPageGenerator::create(paged.source(), nullptr, nullptr, *paged.context, test::noMargins, nullptr,
                                      paged.generator));
    EXPECT_EQ(paged.sectionsOf(1), details(1, 10));
    EXPECT_EQ(paged.sectionsOf(2), details(11, 20));
}

TEST(PageGenerator, AskingBeyondTheLastPageGivesTheLastPage)
{
    PagedReport paged(12);
    PFPageGenerator& generator = paged.run();
    std::uint32_t page = 40;
    ASSERT_OK(generator.getPage(page, pageSize));
    EXPECT_EQ(page, 2u);
    EXPECT_TRUE(paged.context->isLastPageKnown());
    ASSERT_NE(paged.context->getPage(2), nullptr);
    EXPECT_TRUE(paged.context->getPage(2)->isLastPage());
}

TEST(PageGenerator, AnEmptyReportIsOnePageWithItsReportAndPageAreas)
{
    PagedReport paged(0);
    paged.reportHeader().setHeight(1500);
    paged.reportFooter().setHeight(800);
    paged.pageHeader().setHeight(600);
    paged.run();
    EXPECT_EQ(paged.countPages(), 1u);
    EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"RH", L"PH", L"RF"}));
}

TEST(PageGenerator, NewPageBeforeAndAfterStartEachGroupOnAPageOfItsOwn)
{
    // With a field in the group header too: a page that begins with the header it broke for holds it, and is not
    // broken before it again. A page that begins at a suppressed header goes on with the details after it.
    struct Case
    {
        bool before, withField, headerHidden;
    };
    for (const auto& [before, withField, headerHidden] :
         {Case{true, false, false}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false},
          Case{false, false, true}, Case{false, true, true}}) {
        PagedReport paged(9, 3);
        paged.groupByRegion();
        paged.groupHeader().setHeight(500);
        paged.groupHeader().getSectionOptions().visible = !headerHidden;
        if (withField)
            paged.report.placeField(paged.groupHeader(), paged.report.column(L"orders.region"), {0, 0, 2000, 240});
        RDSection& breaking = before ? paged.groupHeader() : paged.groupFooter();
        breaking.getSectionOptions().newPageBefore = before;
        breaking.getSectionOptions().newPageAfter = !before;
        paged.groupFooter().setHeight(300);
        // Else a break after the last group would put the report footer on a page of its own.
        paged.reportFooter().getSectionOptions().visible = false;
        paged.run();
        const std::string name = std::string(before ? "before" : "after") + (withField ? ", with a field" : "") +
                                 (headerHidden ? ", header suppressed" : "");
        EXPECT_EQ(paged.countPages(), 3u) << name;
        for (std::uint32_t page = 1; page <= 3; ++page)
            EXPECT_EQ(paged.sectionsOf(page), std::vector<std::wstring>(headerHidden ? 0 : 1, L"GH") +
                                                  details(static_cast<int>(page) * 3 - 2, static_cast<int>(page) * 3) +
                                                  std::vector<std::wstring>{L"GF"})
                << "page " << page << ", " << name;
    }
}

TEST(PageGenerator, ABreakBeforeThatItsConditionRefusesOnTheFirstRecordLeavesItOnPageOneUnderThePageHeader)
{
    // The condition on the section, or on its area as a script's ConditionFormula puts it, also when the script has
    // switched the section's own option on: the condition decides.
    struct Case
    {
        bool group;
        bool onArea;
        bool switchedOn;
    };
    for (const auto& [group, onArea, switchedOn] :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false},
          Case{false, true, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << (group ? "grouped" : "details") << (onArea ? ", the area's" : "")
                                        << (switchedOn ? ", switched on" : ""));
        PagedReport paged(3, 1);
        // A blank report header that shows, and a field in the section: the page holds a section before it, and the
        // section is more than lines and boxes.
        paged.reportHeader().setHeight(300);
        paged.pageHeader().setHeight(600);
        RDSection& breaking = group ? (paged.groupByRegion(), paged.groupHeader()) : paged.report.detail();
        if (group)
            paged.groupHeader().setHeight(500);
        paged.report.placeField(breaking, paged.report.column(L"orders.note"), {0, 0, 2000, 240});
        constexpr FormatPropertyId before = FormatPropertyId::newPageBefore;
        RDFormulaFieldDefinition& formula = createFormattingFormula(
            paged.report.fields(), L"Not OnFirstRecord", getFormatPropertyTemplate(before), before, &breaking);
        breaking.getSectionOptions().newPageBefore = switchedOn;
        if (onArea)
            breaking.getArea()->setConditionFormula(&formula, before);
        else
            breaking.setConditionFormula(&formula, before);
        paged.run();
        EXPECT_EQ(paged.countPages(), 3u);
        for (std::uint32_t page = 1; page <= 3; ++page) {
            std::vector<std::wstring> expected{L"PH"};
            if (page == 1)
                expected.insert(expected.begin(), L"RH");
            if (group)
                expected.push_back(L"GH");
            expected.push_back(L"D" + std::to_wstring(page));
            EXPECT_EQ(paged.sectionsOf(page), expected) << "page " << page << (group ? " grouped" : "");
        }
    }
}

TEST(PageGenerator, ABreakAfterTheLastRecordLeavesNoPageForAReportFooterWithNothingToShow)
{
    // A footer of no height, a blank one of some height, and one that shows a field and so takes the break.
    for (const auto& [height, withField] : {std::pair{0, false}, {400, false}, {400, true}}) {
        SCOPED_TRACE(testing::Message() << height << (withField ? " with a field" : ""));
        PagedReport paged(4, 2);
        paged.groupByRegion();
        paged.groupFooter().setHeight(300);
        paged.groupFooter().getSectionOptions().newPageAfter = true;
        paged.reportFooter().setHeight(height);
        if (withField)
            paged.report.placeField(paged.reportFooter(), paged.report.column(L"orders.region"), {0, 0, 2000, 240});
        paged.run();
        const std::vector<std::wstring> lastGroup{L"D3", L"D4", L"GF"};
        if (withField) {
            EXPECT_EQ(paged.countPages(), 3u);
            EXPECT_EQ(paged.sectionsOf(2), lastGroup);
            EXPECT_EQ(paged.sectionsOf(3), std::vector<std::wstring>{L"RF"});
        } else {
            EXPECT_EQ(paged.countPages(), 2u);
            EXPECT_EQ(paged.sectionsOf(2), height ? lastGroup + std::vector<std::wstring>{L"RF"} : lastGroup);
        }
    }
}

TEST(PageGenerator, AKeepTogetherSectionMovesWholeAndATallOneIsSplitAtTheTop)
{
    PagedReport paged(3);
    paged.reportHeader().setHeight(8500);
    paged.report.detail().setHeight(4000);
    paged.report.detail().getSectionOptions().keepTogether = true;
    paged.run();
    // 1500 twips are left under the report header: the first detail moves whole.
    EXPECT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"RH"});
    EXPECT_EQ(paged.sectionsOf(2), details(1, 2));

    PagedReport tall(1);
    tall.report.detail().setHeight(25000);
    tall.report.detail().getSectionOptions().keepTogether = true;
    tall.run();
    EXPECT_EQ(tall.countPages(), 3u);
    EXPECT_EQ(tall.sectionsOf(1), std::vector<std::wstring>{L"D1~10000"});
    EXPECT_EQ(tall.sectionsOf(2), std::vector<std::wstring>{L"D1~10000"});
    EXPECT_EQ(tall.sectionsOf(3), std::vector<std::wstring>{L"D1~5000"});
}

TEST(PageGenerator, ASectionKeptTogetherThatIsTallerThanTheRoomUnderWhatEveryPageRepeatsIsSplitThere)
{
    // What the page brings itself, its header and the group headers repeated over a continuation page, does not take
    // the top of the page: a section kept together that is taller than the room under them is split there.
    using Names = std::vector<std::wstring>;
    {
        PagedReport paged(2);
        paged.pageHeader().setHeight(400);
        paged.report.detail().setHeight(20000);
        paged.report.detail().getSectionOptions().keepTogether = true;
        paged.run();
        ASSERT_EQ(paged.countPages(), 6u);
        EXPECT_EQ(paged.sectionsOf(1), (Names{L"PH", L"D1~9600"}));
        EXPECT_EQ(paged.sectionsOf(3), (Names{L"PH", L"D1~800"}));
        EXPECT_EQ(paged.sectionsOf(4), (Names{L"PH", L"D2~9600"})) << "the next moves whole to a page of its own";
    }
    {
        PagedReport paged(1);
        paged.groupByRegion().setRepeatGroupHeader(true);
        paged.groupHeader().setHeight(1000);
        paged.report.detail().setHeight(20000);
        paged.report.detail().getSectionOptions().keepTogether = true;
        paged.run();
        ASSERT_EQ(paged.countPages(), 4u);
        EXPECT_EQ(paged.sectionsOf(1), (Names{L"GH"}));
        EXPECT_EQ(paged.sectionsOf(2), (Names{L"GH*", L"D1~9000"}));
        EXPECT_EQ(paged.sectionsOf(4), (Names{L"GH*", L"D1~2000"}));
    }
}

TEST(PageGenerator, EachOfTwoDetailSectionsKeptTogetherMovesWholeAndNoRecordOrSectionIsLost)
{
    // Two detail sections of each record, either or both kept together, under report headers that leave every kind
    // of room at the foot of page 1, and with a break before or after the second: every record shows both sections,
    // once and in order, and a section kept together is split only at the top of a page.
    struct Case
    {
        Twips first, second;
        bool keepFirst, keepSecond, breakBefore, breakAfter;
    };
    const Case cases[] = {
        {700, 700, false, true, false, false},  {700, 700, true, false, false, false},
        {700, 700, true, true, false, false},   {2600, 900, false, true, false, false},
        {900, 2600, false, true, false, false}, {2600, 2600, true, true, false, false},
        {700, 1300, true, true, true, false},   {700, 1300, true, true, false, true},
        {12000, 700, true, true, false, false}, {700, 12000, false, true, false, false},
    };
    for (const Case& each : cases) {
        for (const Twips header : {0, 1500, 3700, 5200, 8500, 9400}) {
            SCOPED_TRACE(testing::Message() << each.first << "/" << each.second << (each.keepFirst ? " keep" : "")
                                            << (each.keepSecond ? " keep" : "") << (each.breakBefore ? " before" : "")
                                            << (each.breakAfter ? " after" : "") << ", header " << header);
            PagedReport paged(7);
            paged.reportHeader().setHeight(header);
            RDSection& first = paged.report.detail();
            first.setHeight(each.first);
            first.getSectionOptions().keepTogether = each.keepFirst;
            RDArea& details = *first.getArea();
            RDSection& second = details.addSection(RDSection::create(details, 1));
            second.setHeight(each.second);
            second.getSectionOptions().keepTogether = each.keepSecond;
            second.getSectionOptions().newPageBefore = each.breakBefore;
            second.getSectionOptions().newPageAfter = each.breakAfter;
            paged.run();
            const std::uint32_t pages = paged.countPages();
            ASSERT_LT(pages, 100u);
            // Each detail section's record and the height that it printed, pieces of one split section added up.
            std::vector<std::pair<std::uint32_t, Twips>> shown;
            std::vector<const RDSection*> sections;
            for (std::uint32_t number = 1; number <= pages; ++number) {
                paged.sectionsOf(number);
                const PFFormattedPage* page = paged.context->getPage(number);
                ASSERT_NE(page, nullptr);
                for (const auto& section : page->sections()) {
                    const RDSection* design = section->getReportSection();
                    if (section->isExtra() || design->getAreaPairKind() != AreaPairKind::detail)
                        continue;
                    const bool kept = design == &first ? each.keepFirst : each.keepSecond;
                    const bool atTop = section->getY() <= (number == 1 ? header : 0);
                    if (kept && section->isSplit())
                        EXPECT_TRUE(atTop) << "a kept section split at " << section->getY() << " of page " << number;
                    if (section->isContinuedFromPreviousPage() && !shown.empty() && sections.back() == design) {
                        shown.back().second += section->getHeight();
                        continue;
                    }
                    shown.emplace_back(section->getCurrentRecordNumber() + 1, section->getHeight());
                    sections.push_back(design);
                }
            }
            std::vector<std::pair<std::uint32_t, Twips>> expected;
            for (std::uint32_t record = 1; record <= 7; ++record) {
                expected.emplace_back(record, each.first);
                expected.emplace_back(record, each.second);
            }
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST(PageGenerator, ASplitDetailGoesOnWithItsRestAndIsNotPrintedAgain)
{
    // A field at the top and one at the bottom of each detail; the second detail is split at the end of page 1.
    // Pages counted, formatted in sequence and each formatted by a generator of its own all break alike.
    for (const bool generatorPerPage : {false, true}) {
        PagedReport paged(3);
        paged.report.detail().setHeight(6000);
        paged.report.detail().getSectionOptions().keepTogether = false;
        for (const Twips top : {0, 5700})
            paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"),
                                    {0, top, 2000, top + 240});
        paged.runThroughDocument();
        EXPECT_EQ(paged.countPages(), 2u);
        paged.restart();
        const std::vector<std::vector<std::wstring>> expected{{L"D1", L"D2~4000"}, {L"D2~2000", L"D3"}};
        for (std::uint32_t page = 1; page <= 2; ++page) {
            if (generatorPerPage)
                ASSERT_OK(PFPageGenerator::create(paged.source(), nullptr, nullptr, *paged.context, test::noMargins,
                                                  nullptr, paged.generator));
            EXPECT_EQ(paged.sectionsOf(page), expected[page - 1]) << "page " << page << " " << generatorPerPage;
        }
        EXPECT_TRUE(paged.context->getPage(2)->isLastPage());
    }
}

TEST(PageGenerator, AnObjectFarDownASectionTallerThanThePageIsPrintedWholeOnThePageThatReachesIt)
{
    // A field and a text 19,000 twips down a detail of 20,000, which the second page of each record prints from
    // 10,000 on: they stand 9,000 twips down that page, though they were designed below its bottom.
    PagedReport paged(2);
    RDSection& detail = paged.report.detail();
    detail.setHeight(20000);
    detail.getSectionOptions().keepTogether = false;
    paged.report.placeField(detail, paged.report.column(L"orders.note"), {0, 19000, 2000, 19240});
    paged.report.place(RDTextObject::createTextObject(detail, L"Bottom"), detail, {3000, 19000, 5000, 19240});
    paged.run();
    ASSERT_EQ(paged.countPages(), 4u);
    using Names = std::vector<std::wstring>;
    for (const std::uint32_t number : {2u, 4u}) {
        EXPECT_EQ(paged.sectionsOf(number), Names{number == 2 ? L"D1~10000" : L"D2~10000"});
        const PFFormattedSection& last = *paged.context->getPage(number)->sections().back();
        EXPECT_FALSE(last.isSplit()) << "page " << number;
        ASSERT_EQ(last.objects().size(), 2u) << "page " << number;
        for (const auto& object : last.objects()) {
            EXPECT_EQ(object->getY(), 9000) << "page " << number;
            EXPECT_FALSE(object->continuesOnNextPage()) << "page " << number;
        }
    }
    EXPECT_EQ(paged.sectionsOf(3), Names{L"D2~10000"}) << "nothing of the first record is left over";
}

TEST(PageGenerator, RepeatsTheGroupHeaderOnAContinuationPageOnlyWhenAsked)
{
    for (const bool repeat : {true, false}) {
        PagedReport paged(14);
        paged.groupByRegion().setRepeatGroupHeader(repeat);
        paged.groupHeader().setHeight(1000);
        paged.run();
        EXPECT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"GH"} + details(1, 9));
        EXPECT_EQ(paged.sectionsOf(2), (repeat ? std::vector<std::wstring>{L"GH*"} + details(10, 14) : details(10, 14)))
            << repeat;
    }
}

TEST(PageGenerator, ResetPageNumberAfterAGroupRestartsThePrintedNumbersAndTheirCount)
{
    PagedReport paged(30, 15);
    paged.groupByRegion();
    paged.groupFooter().setHeight(500);
    paged.groupFooter().getSectionOptions().resetPageNumberAfter = true;
    paged.groupFooter().getSectionOptions().newPageAfter = true;
    paged.reportFooter().getSectionOptions().visible = false;
    paged.run();
    ASSERT_EQ(paged.countPages(), 4u);
    std::vector<std::pair<std::int32_t, std::int32_t>> numbers;
    for (std::size_t index = 0; index < paged.context->pageStartStates().size(); ++index) {
        const PFPageStartState& state = *paged.context->pageStartStates().at(index);
        numbers.emplace_back(state.getPrintedPageNumber(), state.getGroupPageCount());
    }
    EXPECT_EQ(numbers, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 2}, {1, 2}, {2, 2}}));
}

TEST(PageGenerator, AGroupKeptTogetherMovesWhenItBeganInTheLowerHalfOfPageOneAndIsSplitWhenInTheUpper)
{
    using Names = std::vector<std::wstring>;
    for (const Twips headerHeight : {6500, 3500}) {
        PagedReport paged(8, 8);
        paged.groupByRegion().setKeepGroupTogether(true);
        paged.reportHeader().setHeight(headerHeight);
        paged.run();
        if (headerHeight == 6500) {
            EXPECT_EQ(paged.sectionsOf(1), (Names{L"RH"}));
            EXPECT_EQ(paged.sectionsOf(2), details(1, 8));
        } else {
            EXPECT_EQ(paged.sectionsOf(1), Names{L"RH"} + details(1, 6));
            EXPECT_EQ(paged.sectionsOf(2), details(7, 8));
        }
    }
}

TEST(PageGenerator, LabelsFillEachRowAcrossThenStartTheNextRow)
{
    PagedReport paged(19);
    paged->settings().reportKind = ReportKind::mailingLabel;
    paged->settings().kindLayout.detailWidth = 4000;
    paged->settings().kindLayout.detailHeight = 2000;
    paged->settings().kindLayout.direction = PrintingDirection::acrossThenDown;
    paged.report.detail().setHeight(2000);
    paged.run();
    // Five rows of three labels fill a page.
    ASSERT_EQ(paged.sectionsOf(1), details(1, 15));
    ASSERT_EQ(paged.sectionsOf(2), details(16, 19));
    std::vector<std::pair<Twips, Twips>> places;
    for (const auto& section : paged.context->getPage(1)->sections())
        if (places.size() < 7)
            places.emplace_back(section->getX(), section->getY());
    EXPECT_EQ(places, (std::vector<std::pair<Twips, Twips>>{
                          {0, 0}, {4000, 0}, {8000, 0}, {0, 2000}, {4000, 2000}, {8000, 2000}, {0, 4000}}));
}

TEST(PageGenerator, AReportThatShowsPageNOfMCountsItsPagesBeforeItFormatsOne)
{
    PagedReport paged(25);
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    ASSERT_OK(paged.report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
    // Shown where it is never formatted, so that only its use counts.
    paged.report.placeField(paged.reportFooter(), *pageNofM);
    paged.reportFooter().getSectionOptions().visible = false;
    paged.run();
    EXPECT_EQ(paged.sectionsOf(2), details(11, 20));
    EXPECT_TRUE(paged.context->isLastPageKnown());
    EXPECT_TRUE(paged.context->arePageTotalsKnown());
    EXPECT_FALSE(paged.context->getPage(2)->isProvisional());
    for (std::size_t index = 0; index < paged.context->pageStartStates().size(); ++index)
        EXPECT_EQ(paged.context->pageStartStates().at(index)->getGroupPageCount(), 3);

    paged.restart();
    paged.generator->setSkipTotalPageCount(true);
    EXPECT_EQ(paged.sectionsOf(2), details(11, 20));
    EXPECT_TRUE(paged.context->getPage(2)->isProvisional());
}

TEST(PageGenerator, MultipleColumnsRunDownFirstUnderTheReportHeader)
{
    PagedReport paged(9);
    paged->settings().reportKind = ReportKind::multiColumn;
    paged->settings().kindLayout.detailWidth = 6000;
    paged->settings().kindLayout.detailHeight = 2000;
    paged->settings().kindLayout.direction = PrintingDirection::downThenAcross;
    paged.reportHeader().setHeight(2000);
    paged.report.detail().setHeight(2000);
    paged.run();
    // Four details stand under the header in each of the two columns; the ninth goes to page 2.
    ASSERT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"RH"} + details(1, 8));
    EXPECT_EQ(paged.sectionsOf(2), details(9, 9));
    std::vector<std::pair<Twips, Twips>> places;
    for (const auto& section : paged.context->getPage(1)->sections())
        places.emplace_back(section->getX(), section->getY());
    EXPECT_EQ(places, (std::vector<std::pair<Twips, Twips>>{{0, 0},
                                                            {0, 2000},
                                                            {0, 4000},
                                                            {0, 6000},
                                                            {0, 8000},
                                                            {6000, 2000},
                                                            {6000, 4000},
                                                            {6000, 6000},
                                                            {6000, 8000}}));
}

TEST(PageGenerator, APageWithNoRoomForItsBodyFailsWithTheMessageThatThePageIsTooSmall)
{
    // A footer as tall as the page, or a header and a footer that fill it between them: the page would hold them
    // and nothing else, and so would every page after it.
    const std::pair<Twips, Twips> headerAndFooter[] = {{0, pageHeight}, {6000, 4000}};
    for (const auto& [header, footer] : headerAndFooter) {
        PagedReport paged(3);
        paged.pageHeader().setHeight(header);
        paged.pageFooter().setHeight(footer);
        for (const bool counting : {true, false}) {
            PFPageGenerator& generator = paged.run();
            Status status = Status::ok;
            if (counting) {
                bool complete = false;
                status = generator.determineTotalPageCount(pageSize, complete, 0, 0, nullptr);
            } else {
                std::uint32_t page = 1;
                status = generator.getPage(page, pageSize);
            }
            EXPECT_EQ(status, counting ? PageError::totalPageCount : PageError::gettingPage) << header;
            std::wstring text;
            // The message the user sees is the cause's.
            EXPECT_EQ(getErrorText(getCurrentError(), text), PageError::pageTooSmall);
            EXPECT_NE(
                text.find(L"The page size was not large enough to format the contents of an object in the report."),
                std::wstring::npos)
                << text;
            EXPECT_EQ(paged.context->getPage(1), nullptr);
        }
    }
}

/// The running total kept in a page's start state, in hundredths; -1 when there is none.
double runningTotalAt(PFFormattingContext& context, std::uint32_t pageNumber, RDRunningTotalFieldDefinition& total)
{
    const PFPageStartState* state = context.findPageStartState(pageNumber);
    const PFVariableSnapshotHolder* holder = state ? state->getVariableHolder() : nullptr;
    if (!holder || !holder->getRunningTotals() || state->getPageNumber() != pageNumber)
        return -1;
    FieldValueRef value;
    const void* bytes = nullptr;
    if (failed(holder->getRunningTotals()->getValue(total, value)) || !value || failed(value->getValue(bytes)) ||
        !bytes)
        return -1;
    double hundredths = 0;
    std::memcpy(&hundredths, bytes, sizeof hundredths);
    return hundredths;
}

TEST(PageGenerator, EachPageStartsWithTheRunningTotalsOfTheRecordsBeforeItWhicheverPageCameBefore)
{
    PagedReport paged(25);
    paged.reportHeader().setHeight(2000);
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(paged.report.fields().addRunningTotalField(L"Ids", {.field = &paged.report.column(L"orders.id")}, nullptr,
                                                         nullptr, total));
    paged.report.placeField(paged.reportFooter(), *total);
    paged.reportFooter().getSectionOptions().visible = false;
    paged.run();
    ASSERT_EQ(paged.sectionsOf(3), details(19, 25));
    // Page 2 starts at record 9 and page 3 at record 19, each counted: 1 + ... + 9 and 1 + ... + 19.
    EXPECT_EQ(runningTotalAt(*paged.context, 2, *total), 4500);
    EXPECT_EQ(runningTotalAt(*paged.context, 3, *total), 19000);

    // Page 2 formatted again after page 3, from its own start, makes the same start for page 3.
    paged.context->discardPagesFrom(2);
    paged.context->findPageStartState(3)->getVariableHolder()->setRunningTotals(nullptr);
    EXPECT_EQ(paged.sectionsOf(2), details(9, 18));
    EXPECT_EQ(runningTotalAt(*paged.context, 3, *total), 19000);
}

/// A running total of the ids, shown in each detail.
RDRunningTotalFieldDefinition* addRunningIds(PagedReport& paged)
{
    RDRunningTotalFieldDefinition* total = nullptr;
    EXPECT_OK(paged.report.fields().addRunningTotalField(L"Ids", {.field = &paged.report.column(L"orders.id")}, nullptr,
                                                         nullptr, total));
    if (total)
        paged.report.placeField(paged.report.detail(), *total);
    return total;
}

TEST(PageGenerator, APageToWhichAKeptGroupOrAreaMovesStartsWithTheRunningTotalsOfItsFirstRecord)
{
    PagedReport paged(12, 4);
    paged.groupByRegion().setKeepGroupTogether(true);
    paged.groupFooter().setHeight(500);
    paged.reportHeader().setHeight(3000);
    RDRunningTotalFieldDefinition* total = addRunningIds(paged);
    ASSERT_NE(total, nullptr);
    paged.run();
    // The second region moves whole to page 2, which starts at record 5, counted: 1 + ... + 5.
    ASSERT_EQ(paged.sectionsOf(2).front(), L"D5");
    EXPECT_EQ(runningTotalAt(*paged.context, 2, *total), 1500);

    // So does a page to which an area kept together moves: the two details of record 3 do not fit under the header.
    PagedReport area(4);
    area.reportHeader().setHeight(4500);
    RDArea& details = *area.report.detail().getArea();
    details.getOptions().keepTogether = true;
    details.addSection(RDSection::create(details, 1)).setHeight(1000);
    total = addRunningIds(area);
    ASSERT_NE(total, nullptr);
    area.run();
    ASSERT_EQ(area.sectionsOf(2).front(), L"D3");
    EXPECT_EQ(runningTotalAt(*area.context, 2, *total), 600);
}

TEST(PageGenerator, SuppressedSectionsTakeNoRoomUnderlaidOnesLetTheNextOverlapAndBottomOnesStandOnTheBottom)
{
    PagedReport paged(2);
    paged.reportHeader().setHeight(3000);
    paged.reportHeader().getSectionOptions().underlaySection = true;
    paged.pageHeader().setHeight(800);
    paged.pageHeader().getSectionOptions().visible = false;
    paged.reportFooter().setHeight(1500);
    paged.reportFooter().getSectionOptions().printAtBottomOfPage = true;
    paged.run();
    EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"RH", L"D1", L"D2", L"RF"}));
    // The details start where the underlaid header starts; the footer ends at the bottom of the page.
    EXPECT_EQ(paged.topsOf(1), (std::vector<Twips>{0, 0, 1000, pageHeight - 1500}));
}

TEST(PageGenerator, AreasThatShowNothingLeaveOnePlaceholderForEachRunOfAPairAndNoneAfterTheLastRecord)
{
    PagedReport paged(6, 3);
    paged.groupByRegion();
    paged.run();
    // Headers and footers of no height show nothing. A group footer's placeholder gives way to the next group
    // header's, and after the last record there are none.
    EXPECT_EQ(paged.sectionsOf(1, true),
              (std::vector<std::wstring>{L"RH-", L"GH-", L"D1", L"D2", L"D3", L"GH-", L"D4", L"D5", L"D6"}));
    // They take no room: the details stand one under the other from the top.
    EXPECT_EQ(paged.topsOf(1), (std::vector<Twips>{0, 1000, 2000, 3000, 4000, 5000}));
    // A page that is only counted keeps none, and breaks where the formatted page breaks.
    PagedReport counted(12, 3);
    counted.groupByRegion();
    counted.run();
    EXPECT_EQ(counted.countPages(), 2u);
    EXPECT_EQ(counted.sectionsOf(2), details(11, 12));
}

TEST(PageGenerator, AGroupsIndentCountsOnceForEachStepDownItsHierarchyAndNotAtAllWithoutOne)
{
    PagedReport paged(4, 2);
    paged.groupByRegion().setGroupIndent(500);
    paged.run();
    std::uint32_t number = 1;
    ASSERT_OK(paged.generator->getPage(number, pageSize));
    for (const auto& section : paged.context->getPage(1)->sections())
        if (!section->isExtra())
            EXPECT_EQ(section->getX(), 0) << "a group ordered by its values lies at the top of no hierarchy";
}

TEST(PageGenerator, APageHeaderThatDoesNotFitLeavesItsPageAndTheBodyStartsOnTheNext)
{
    // Under a report header, a header that does not fit the rest of page 1 goes whole to page 2, with the details.
    PagedReport paged(3);
    paged.reportHeader().setHeight(5000);
    paged.pageHeader().setHeight(6000);
    paged.run();
    EXPECT_EQ(paged.countPages(), 2u);
    EXPECT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"RH"});
    EXPECT_EQ(paged.sectionsOf(2), std::vector<std::wstring>{L"PH"} + details(1, 3));

    // One taller than the page never fits: the page is too small, and no page after page after page is made.
    PagedReport tall(3);
    tall.pageHeader().setHeight(pageHeight + 2000);
    std::uint32_t page = 1;
    EXPECT_EQ(tall.run().getPage(page, pageSize), PageError::gettingPage);
    EXPECT_TRUE(getCurrentError()->hasCode(PageError::pageTooSmall));
}

TEST(PageGenerator, TheSectionsWhereAGroupOpensAndClosesAreMarked)
{
    PagedReport paged(6, 3);
    paged.groupByRegion();
    paged.groupHeader().setHeight(500);
    paged.groupFooter().setHeight(500);
    paged.run();
    std::vector<std::wstring> marks;
    for (const std::wstring& name : paged.sectionsOf(1))
        marks.push_back(name);
    std::size_t index = 0;
    for (const auto& section : paged.context->getPage(1)->sections()) {
        if (section->isExtra())
            continue;
        marks[index++] += std::wstring(section->opensLevel() ? L"<" : L"") + (section->closesLevel() ? L">" : L"");
    }
    EXPECT_EQ(marks,
              (std::vector<std::wstring>{L"GH<", L"D1", L"D2", L"D3>", L"GF>", L"GH<", L"D4", L"D5", L"D6>", L"GF>"}));
}

TEST(PageGenerator, AnAreaHiddenForDrillDownDoesNotShowInTheReportItself)
{
    PagedReport paged(4, 2);
    paged.groupByRegion();
    paged.groupHeader().setHeight(500);
    paged.groupFooter().setHeight(500);
    paged.report.detail().getArea()->getOptions().showArea = false;
    paged.run();
    EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"GH", L"GF", L"GH", L"GF"}));
}

/// For each group footer of page 1: the record that it was formatted at, and the one that the window held before it.
std::vector<std::pair<std::uint32_t, std::uint32_t>> footerRecords(PagedReport& paged)
{
    paged.sectionsOf(1);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records;
    for (const auto& section : paged.context->getPage(1)->sections())
        if (!section->isExtra() && section->getReportSection()->getAreaPairKind() == AreaPairKind::group &&
            !section->getReportSection()->isHeader())
            records.emplace_back(section->getCurrentRecordNumber(), section->getRecordPosition().previous.recordNumber);
    return records;
}

TEST(PageGenerator, HiddenDetailsAreGonePastToTheLastRecordOfTheirGroupUnlessWhatIsPrintedReadsThem)
{
    // Three regions of three records: the footers stand at records 2, 5 and 8.
    using Footers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    const Footers gonePast{{2, 0}, {5, 3}, {8, 6}};
    const Footers walked{{2, 1}, {5, 4}, {8, 7}};
    const struct
    {
        const char* what;
        std::function<void(PagedReport&)> add;
        Footers expected;
    } cases[] = {
        {"nothing but the group", [](PagedReport&) {}, gonePast},
        {"a formula that reads the previous record",
         [](PagedReport& paged) {
             paged.report.placeField(paged.groupFooter(), paged.report.addFormula(L"Before", L"Previous({orders.id})"));
         },
         walked},
        {"a running total of every record",
         [](PagedReport& paged) {
             RDRunningTotalFieldDefinition* total = nullptr;
             ASSERT_OK(paged.report.fields().addRunningTotalField(L"Ids", {.field = &paged.report.column(L"orders.id")},
                                                                  nullptr, nullptr, total));
             paged.report.placeField(paged.groupFooter(), *total);
         },
         walked},
        {"a record number",
         [](PagedReport& paged) {
             paged.report.placeField(paged.groupFooter(), paged.report.addFormula(L"Count", L"RecordNumber"));
         },
         walked},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        PagedReport paged(9, 3);
        paged.groupByRegion();
        paged.groupHeader().setHeight(500);
        paged.groupFooter().setHeight(500);
        paged.report.detail().getArea()->getOptions().showArea = false;
        ASSERT_NO_FATAL_FAILURE(each.add(paged));
        paged.run();
        EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"GH", L"GF", L"GH", L"GF", L"GH", L"GF"}));
        EXPECT_EQ(footerRecords(paged), each.expected);
    }
}

TEST(PageGenerator, AKeptGroupWithAHiddenHeaderMovesAsItDoesWhenThePagesAreOnlyCounted)
{
    PagedReport paged(12, 4);
    paged.groupByRegion().setKeepGroupTogether(true);
    paged.groupFooter().setHeight(500);
    paged.reportHeader().setHeight(3000);
    paged.run();
    const std::uint32_t pages = paged.countPages();
    const std::vector<std::uint32_t> counted = paged.pageStarts();
    paged.restart();
    paged.generator->setSkipTotalPageCount(true);
    // The second region began below the middle of page 1 and did not end there: it moves whole.
    EXPECT_EQ(paged.sectionsOf(1), std::vector<std::wstring>{L"RH"} + details(1, 4) + std::vector<std::wstring>{L"GF"});
    for (std::uint32_t number = 2; number <= pages; ++number)
        paged.sectionsOf(number);
    EXPECT_EQ(paged.pageStarts(), counted);
    EXPECT_EQ(paged.sectionsOf(2).front(), L"D5");
}

TEST(PageGenerator, DiscardingThePagesFromPageOneRenewsThePrintDateUnlessTheUserSetIt)
{
    for (const bool byUser : {false, true}) {
        PagedReport paged(3);
        paged.run();
        RDReportDocument& document = *paged.report.document;
        document.setPrintDate(1000, byUser);
        paged.context->discardPagesFrom(2);
        EXPECT_EQ(document.getPrintDate(), 1000) << "from page 2 nothing is renewed";
        paged.context->discardPagesFrom(1);
        EXPECT_EQ(document.getPrintDate(), byUser ? 1000 : getTodayDayNumber()) << (byUser ? "set by the user" : "");
    }
}

TEST(PageGenerator, AProvisionalPageIsNotHandedOutToWhoeverWantsTheCountedOneAndLeavesTheStore)
{
    PagedReport paged(25);
    paged.run();
    std::uint32_t page = 2;
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    page = 3;
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    ASSERT_NE(paged.context->getPage(2), nullptr);
    paged.context->getPage(2)->setProvisional(true);
    EXPECT_NE(paged.context->getUsablePage(2, true, false, false), nullptr) << "accepted as it is";
    EXPECT_EQ(paged.context->getUsablePage(2, false, false, false), nullptr);
    EXPECT_EQ(paged.context->getPage(2), nullptr) << "dropped";
    EXPECT_EQ(paged.context->getPage(3), nullptr) << "with the pages after it";
}

} // namespace
} // namespace zentyr
