// An axis of an OLAP grid holds at most 65535 positions, since the grid counts its headings in 16 bits: one more is
// refused before any heading is read, and the user is told the limit at once.
#include "framework/ComObject.h"
#include "grids/DSOlapGrid.h"
#include "grids/GridMessages.h"
#include "grids/OlapGridHeadings.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A page without positions.
class EmptyPage final : public ComObject<IOlapPositionPage>
{
public:
    // The comma expression stores the zero first and then yields S_OK as the result.
    HRESULT STDMETHODCALLTYPE count(long* count) override { return *count = 0, S_OK; }
    // This and the other calls that would read a position fail, so a reader that trusted the
    // axis's count instead of the page would return an error, not invented headings.
    HRESULT STDMETHODCALLTYPE selectLevel(long) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE generation(short*) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE uniqueName(BSTR*) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE name(BSTR*) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE caption(BSTR*) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE type(long*) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE fields(IOlapHeadingFields**) override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE next() override { return E_UNEXPECTED; }
    // True from the start, as isLastPage is, so a reader that asks stops after this one page.
    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override { return *end = VARIANT_TRUE, S_OK; }
    HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) override { return *last = VARIANT_TRUE, S_OK; }
};

/// An axis of one dimension that says it has this many positions, and delivers a page without any.
class CountedPositions final : public ComObject<IOlapPositions>
{
public:
    explicit CountedPositions(long count) : m_count(count) {}

    HRESULT STDMETHODCALLTYPE levelCount(long* count) override { return *count = 1, S_OK; }
    HRESULT STDMETHODCALLTYPE positionCount(long* count) override { return *count = m_count, S_OK; }
    HRESULT STDMETHODCALLTYPE setFirstPosition(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE setLastPosition(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE nextPage(IOlapPositionPage** page) override
    {
        // Counted on entry, which lets the test tell an axis that was refused beforehand from one
        // whose reading began.
        ++pagesAsked;
        *page = makeComObject<EmptyPage>().detach();
        return S_OK;
    }

    int pagesAsked = 0;

private:
    long m_count;
};

// Stands in for the axis's dimensions: a count of zero, and every index refused.
class NoDimensions final : public ComObject<IOlapDimensions>
{
public:
    HRESULT STDMETHODCALLTYPE count(long* count) override { return *count = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE item(VARIANT, IOlapDimension**) override { return DISP_E_BADINDEX; }
};

TEST(OlapAxisLimit, AnAxisOfMorePositionsThanTheLimitIsRefusedAndTheUserToldTheLimit)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    const auto dimensions = makeComObject<NoDimensions>();
    // The two sides of the boundary: 65535 positions pass, 65536 are refused.
    for (const long count : {olapAxisPositionLimit, olapAxisPositionLimit + 1}) {
        SCOPED_TRACE(count);
        // Made anew for each count, so that the messages checked below belong to this pass alone.
        ScriptedUser user;
        const auto positions = makeComObject<CountedPositions>(count);
        RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{});
        const Status status = readOlapAxis(*report.grid, false, true, *dimensions, *positions, *grid, nullptr);
        if (count == olapAxisPositionLimit) {
            EXPECT_OK(status);
            // The axis claims 65535 positions but its single page is empty and the last, so one
            // request ends the reading without an error.
            EXPECT_EQ(positions->pagesAsked, 1);
            EXPECT_TRUE(user.messages.empty());
            continue;
        }
        EXPECT_EQ(status, GridError::tooManyHeadings);
        EXPECT_EQ(positions->pagesAsked, 0) << "nothing is read";
        // An assertion that stops the test, because the next line indexes the first message.
        ASSERT_EQ(user.messages.size(), 1u);
        // The text must name the limit, not the 65536 positions that were asked for.
        EXPECT_NE(user.messages[0].text.find(L"65535"), std::wstring::npos);
    }
}

} // namespace
} // namespace zentyr::test
