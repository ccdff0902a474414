// The level range of a dimension: the lowest and highest level of the members that its selection shows, walked with
// the engine's cursor. The first question whether the walk is at its end may fail unheeded; any later failure fails
// the range, which is never handed out short.
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/olapgrid/StubDimension.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A dimension whose selection lists members of the given levels, its cursor failing the end test of that number
/// (from 1), if any.
class ListedLevels final : public StubDimension<IOlapSelection, IOlapMemberList, IOlapMemberCursor>
{
public:
    ListedLevels(std::vector<unsigned short> levels, int failingEndTest)
        : m_levels(std::move(levels)), m_failingEndTest(failingEndTest)
    {}

    HRESULT STDMETHODCALLTYPE selection(IOlapSelection** selection) override
    {
        AddRef();
        return *selection = this, S_OK;
    }
    HRESULT STDMETHODCALLTYPE memberList(IOlapMemberList** list) override
    {
        AddRef();
        return *list = this, S_OK;
    }
    HRESULT STDMETHODCALLTYPE cursor(IOlapMemberCursor** cursor) override
    {
        AddRef();
        return *cursor = this, S_OK;
    }
    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override
    {
        if (++m_endTests == m_failingEndTest)
            return E_FAIL;
        return *end = m_next >= m_levels.size() ? VARIANT_TRUE : VARIANT_FALSE, S_OK;
    }
    HRESULT STDMETHODCALLTYPE next() override { return ++m_next, S_OK; }
    HRESULT STDMETHODCALLTYPE levelNumber(unsigned short* number) override { return *number = m_levels[m_next], S_OK; }

    HRESULT STDMETHODCALLTYPE membersLike(IOlapMember*, IOlapMemberList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE expand(VARIANT, long, long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE workingSelection(IOlapSelection**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE selectLevel(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE selectDefault() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE clear() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE placeAfter(VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE nextPage(IOlapMemberPage**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE uniqueName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE member(IOlapMember**) override { return E_NOTIMPL; }

private:
    std::vector<unsigned short> m_levels;
    int m_failingEndTest;
    int m_endTests = 0;
    std::size_t m_next = 0;
};

TEST(LevelRangeTest, TheRangeSpansTheListedLevelsAndALaterFailureOfTheWalkFailsIt)
{
    const struct
    {
        const char* name;
        int failingEndTest;
        Status status;
        std::int32_t lowest, highest;
    } cases[] = {
        {"the whole walk", 0, Status::ok, 1, 3},
        {"the first end test unheeded", 1, Status::ok, 0, 0},
        {"the third end test", 3, OlapError::readingMetaDataFailed, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const ComPtr<ListedLevels> dimension =
            makeComObject<ListedLevels>(std::vector<unsigned short>{2, 2, 1, 3}, each.failingEndTest);
        std::int32_t lowest = -1;
        std::int32_t highest = -1;
        EXPECT_EQ(getLevelRange(*dimension, nullptr, lowest, highest), each.status);
        clearCurrentError();
        if (succeeded(each.status)) {
            EXPECT_EQ(lowest, each.lowest);
            EXPECT_EQ(highest, each.highest);
        }
    }
}

} // namespace
} // namespace zentyr::test
