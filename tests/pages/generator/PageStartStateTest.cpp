/*
 * Checks how page start states are chained, stored, looked up, merged, thinned and discarded, and
 * how a single state replaces its object states and variable entries. The list tests fill a
 * PFPageStartStateList with states from firstPage or nextPage, then compare page numbers or
 * pointers. The remaining tests work on one state without a list. Each test builds its own
 * objects, so the tests share no state and can run in any order.
 */
#include "pages/generator/PFPageStartState.h"
#include "pages/formatted/PFFormattedReportObjectState.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentyr {
namespace {

/// Page numbers of the list, in order.
std::vector<std::uint32_t> pagesOf(const PFPageStartStateList& list)
{
    std::vector<std::uint32_t> pages;
    for (std::size_t index = 0; index < list.size(); ++index)
        pages.push_back(list.at(index)->getPageNumber());
    return pages;
}

/// Adds the states of pages 1..count, each made from the one before.
void addPages(PFPageStartStateList& list, std::uint32_t count)
{
    RefPtr<PFPageStartState> state(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
    list.add(*state);
    for (std::uint32_t page = 2; page <= count; ++page) {
        // nextPage reads the old state before the assignment releases it. From then on the list
        // must keep that earlier state alive itself, since this pointer has moved on.
        state = RefPtr<PFPageStartState>(PFPageStartState::nextPage(*state, nullptr, 0, nullptr, nullptr, 0));
        list.add(*state);
    }
}

TEST(PageStartStates, WithoutThinningFindTheStateOfEachPageAndTheLastBeyondIt)
{
    PFPageStartStateList list(false);
    addPages(list, 20);
    // Going from 17 back to 5 checks that a lookup does not depend on the one before it.
    for (std::uint32_t page : {1u, 2u, 3u, 17u, 5u, 20u})
        EXPECT_EQ(list.find(page)->getPageNumber(), page);
    EXPECT_EQ(list.find(99)->getPageNumber(), 20u);
}

TEST(PageStartStates, ThinningOnTheFiftiethAdditionKeepsBothEndsAndSpreadsTheRest)
{
    PFPageStartStateList list(true);
    // Page 1, then pages 1001 to 1049: the 50th addition thins the 49 before it with a step of (1048 - 1) / 96 = 10.
    std::vector<std::uint32_t> pages{1};
    for (std::uint32_t page = 1001; page <= 1049; ++page)
        pages.push_back(page);
    for (std::uint32_t page : pages) {
        RefPtr<PFPageStartState> state(PFPageStartState::firstPage(page, nullptr, 0, nullptr, nullptr, 1));
        list.add(*state);
    }
    // The first seven entries (1 to 1006) and the last six before the addition (1043 to 1048)
    // stay. Between them pages advance by 10: 1016, 1026, 1036; the next, 1046, already lies in
    // the kept tail. With the new 1049 that leaves 17 of 50.
    const std::vector<std::uint32_t> expected{1,    1001, 1002, 1003, 1004, 1005, 1006, 1016, 1026,
                                              1036, 1043, 1044, 1045, 1046, 1047, 1048, 1049};
    EXPECT_EQ(pagesOf(list), expected);
    // Page 1020 was thinned out, so the nearest kept page before it answers.
    EXPECT_EQ(list.find(1020)->getPageNumber(), 1016u);
    EXPECT_EQ(list.find(1)->getPageNumber(), 1u);
}

TEST(PageStartStates, AStateOfAListedPageMergesIntoTheListedOne)
{
    PFPageStartStateList list(false);
    addPages(list, 3);
    PFPageStartState* listed = list.find(2);
    RefPtr<PFVariableSnapshotHolder> holder = makeRef<PFVariableSnapshotHolder>();
    // Built from page 1, this is a second, separate object for page 2.
    RefPtr<PFPageStartState> again(PFPageStartState::nextPage(*list.find(1), nullptr, 0, nullptr, holder.get(), 0));
    list.add(*again);
    EXPECT_EQ(list.size(), 3u);
    // Pointers handed out earlier must stay valid, so the merge updates the listed object instead
    // of swapping it.
    EXPECT_EQ(list.find(2), listed);
    EXPECT_EQ(listed->getVariableHolder(), holder.get());
}

TEST(PageStartStates, DiscardingFromPageTwoLeavesPageOneNoLongerLast)
{
    PFPageStartStateList list(false);
    addPages(list, 4);
    // Set beforehand so that the checks below prove discardFrom clears these flags.
    list.find(1)->setLastPage(true);
    list.find(1)->setResetsPageNumberAfter(true);
    list.setTotalsFilled(true);
    list.discardFrom(2);
    EXPECT_EQ(pagesOf(list), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(list.find(1)->isLastPage());
    EXPECT_FALSE(list.find(1)->resetsPageNumberAfter());
    EXPECT_FALSE(list.areTotalsFilled());
}

TEST(PageStartStates, ANewObjectStateOfTheSameObjectReplacesTheOldAndAChangedSectionDropsThem)
{
    RefPtr<PFPageStartState> state(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    // Serves purely as an identity; no object lives at this address, so it must never be
    // dereferenced.
    const auto* object = reinterpret_cast<const RDReportObject*>(0x1000);
    state->setObjectState(std::make_unique<PFFormattedReportObjectState>(object, 100));
    state->setObjectState(
        std::make_unique<PFFormattedTextObjectState>(object, LinePosition{0, 7}, 300, PFSharedText{}));
    ASSERT_EQ(state->objectStates().size(), 1u);
    EXPECT_EQ(state->objectStates().front()->getResumeOffset(), 300);
    state->setContinuedSection(nullptr);
    EXPECT_TRUE(state->objectStates().empty());
}

TEST(PageStartStates, PushingVariablesOfTheSameKeyReplacesTheTopEntry)
{
    RefPtr<PFPageStartState> state(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
    RefPtr<FLFormulaVariableValues> first = makeRef<FLFormulaVariableValues>();
    RefPtr<FLFormulaVariableValues> second = makeRef<FLFormulaVariableValues>();
    const auto* key = reinterpret_cast<const CSObject*>(0x2000);
    state->pushVariables(key, first.get());
    state->pushVariables(key, second.get());
    EXPECT_EQ(state->variableStack().size(), 1u);
    EXPECT_EQ(state->findVariables(key), second.get());
    // Null values remove the key's entry rather than storing an empty one.
    state->pushVariables(key, nullptr);
    EXPECT_TRUE(state->variableStack().empty());
}

} // namespace
} // namespace zentyr
