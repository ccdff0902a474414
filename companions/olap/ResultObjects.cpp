// The result of a viewpoint: the positions of its axes and its cells, handed out in pages.
#include "companions/olap/ComAnswers.h"
#include "companions/olap/EngineError.h"
#include "companions/olap/ViewpointObjects.h"
#include "framework/Bstr.h"

#include <algorithm>

namespace zentyr::olap {
namespace {

// Both position pages and cell pages use this size: 2500 positions come as 1 to 1000, 1001 to 2000
// and 2001 to 2500.
constexpr long pageSize = 1000;

/// Positions from `begin` to `end` (from 0) of an axis, as they were when the page was asked for.
class PositionPage final : public ComObject<IOlapPositionPage>
{
public:
    // The page owns its positions, so a later change of layout does not alter a page already
    // handed out. The viewpoint is held for fields().
    PositionPage(Viewpoint& viewpoint, std::vector<Position> positions, bool last)
        : m_viewpoint(&viewpoint), m_positions(std::move(positions)), m_last(last)
    {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        return answerLong(static_cast<long>(m_positions.size()), count);
    }
    // Levels count from 1 for the caller and from 0 in m_level. The choice holds for the current
    // position and is lost at next(). Past the end of the page, any level is a bad index.
    HRESULT STDMETHODCALLTYPE selectLevel(long level) override
    {
        if (m_at >= m_positions.size() || level < 1 || static_cast<std::size_t>(level) > m_positions[m_at].size())
            return failWith(DISP_E_BADINDEX, L"The position has no such level.");
        m_level = static_cast<std::size_t>(level - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE generation(short* generation) override
    {
        // The member is looked up before the out pointer is judged, so at the end of the page the
        // answer is endReached even when the pointer is null.
        const CubeMember* member = current();
        if (!generation || !member)
            return member ? E_POINTER : endReached;
        *generation = static_cast<short>(member->depth());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) override { return memberText(&CubeMember::uniqueName, text); }
    HRESULT STDMETHODCALLTYPE name(BSTR* text) override { return memberText(&CubeMember::name, text); }
    HRESULT STDMETHODCALLTYPE caption(BSTR* text) override { return memberText(&CubeMember::name, text); }
    HRESULT STDMETHODCALLTYPE type(long* type) override
    {
        const CubeMember* member = current();
        if (!member)
            return endReached;
        return answerLong(static_cast<long>(member->totalType ? OlapMemberType::total : OlapMemberType::regular), type);
    }
    HRESULT STDMETHODCALLTYPE fields(IOlapHeadingFields** fields) override
    {
        // The fields are made from the viewpoint, not from the current position, so they can be
        // asked for at the end of the page too.
        return comBoundary([&] { return handOut(makeHeadingFields(*m_viewpoint), fields); });
    }
    // Moving past the end is no error: the page stays there and atEnd() tells it. The level falls
    // back to the first, so a caller that reads a deeper level has to select it again on each
    // position.
    HRESULT STDMETHODCALLTYPE next() override
    {
        if (m_at < m_positions.size())
            ++m_at;
        m_level = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override { return answerBool(m_at >= m_positions.size(), end); }
    HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) override { return answerBool(m_last, last); }

private:
    // Null stands for the end of the page, and for a position without the selected level. failWith
    // is called here for its error text; its result is dropped, as the callers return endReached
    // themselves.
    const CubeMember* current() const
    {
        if (m_at >= m_positions.size() || m_level >= m_positions[m_at].size()) {
            failWith(endReached, L"The page of positions is at its end.");
            return nullptr;
        }
        return &m_positions[m_at][m_level];
    }

    // The pointer to member picks which text of the current member is answered, so name, caption
    // and unique name share one check for the end.
    HRESULT memberText(std::wstring CubeMember::* text, BSTR* result) const
    {
        const CubeMember* member = current();
        return member ? returnBstr(member->*text, result) : endReached;
    }

    ComPtr<Viewpoint> m_viewpoint;
    std::vector<Position> m_positions;
    bool m_last;
    std::size_t m_at = 0;
    std::size_t m_level = 0;
};

// Hands out one axis in pages. m_last and m_next are positions counted from 1, with m_last
// included. The positions themselves are fetched from the viewpoint at each call, so the object
// follows layout changes, but its place in the paging does not reset with them.
class Positions final : public ComObject<IOlapPositions>
{
public:
    Positions(Viewpoint& viewpoint, long axis) : m_viewpoint(&viewpoint), m_axis(axis) {}

    HRESULT STDMETHODCALLTYPE levelCount(long* count) override
    {
        ViewpointCore* core = m_viewpoint->core();
        return core ? answerLong(static_cast<long>(core->state.axis(m_axis).size()), count) : E_UNEXPECTED;
    }
    // Counts the whole axis, whatever range the caller has set for the pages.
    HRESULT STDMETHODCALLTYPE positionCount(long* count) override
    {
        return withPositions([&](const std::vector<Position>& positions) {
            return answerLong(static_cast<long>(positions.size()), count);
        });
    }
    HRESULT STDMETHODCALLTYPE setFirstPosition(long position) override
    {
        // A start below 1 is raised to 1, and paging begins anew from it, even when pages were
        // already taken.
        m_first = std::max(position, 1L);
        m_next = m_first;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE setLastPosition(long position) override
    {
        // The value is kept as given and met with the real count in nextPage, since the axis may
        // change in between. Paging is not rewound.
        m_last = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE nextPage(IOlapPositionPage** page) override
    {
        // With 2500 positions and no range set, the third call takes 2001 to 2500 and is marked as
        // last. A fourth call gets begin 2501 and end 2500, which makes an empty page, also marked
        // as last.
        return withPositions([&](const std::vector<Position>& positions) {
            const long last = std::min(m_last, static_cast<long>(positions.size()));
            // A start beyond the range is pulled back to one past its end. With 2500 positions and
            // m_next at 5000, begin becomes 2501; without this the copy below would begin behind
            // its own end.
            const long begin = std::min(m_next, last + 1);
            const long end = std::min(begin + pageSize - 1, last);
            m_next = end + 1;
            // Begin counts from 1 and end is included, so positions 1 to 1000 are the iterator
            // range from 0 up to, but without, 1000.
            std::vector<Position> taken(positions.begin() + (begin - 1), positions.begin() + end);
            return handOut(makeComObject<PositionPage>(*m_viewpoint, std::move(taken), end >= last), page);
        });
    }

private:
    // Fetches the axis's positions and runs the body on them. The vector is borrowed for that
    // call, which is why nextPage copies what its page needs. If the fetch fails the body does not
    // run, so m_next stays where it was.
    template <class Body>
    HRESULT withPositions(Body&& body)
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::vector<Position>* positions = nullptr;
            if (HRESULT result = core->state.positions(m_axis, positions); FAILED(result))
                return result;
            return body(*positions);
        });
    }

    ComPtr<Viewpoint> m_viewpoint;
    long m_axis;
    long m_first = 1;
    long m_last = LONG_MAX;
    long m_next = 1;
};

// Each call of item() makes a new Positions object, with its own range and its paging at the
// start.
class ResultAxes final : public ComObject<IOlapResultAxes>
{
public:
    explicit ResultAxes(Viewpoint& viewpoint) : m_viewpoint(&viewpoint) {}

    HRESULT STDMETHODCALLTYPE count(long* count) override { return answerLong(2, count); }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapPositions** positions) override
    {
        return comBoundary([&]() -> HRESULT {
            // The index found counts from 0 and axis numbers from 1, so 0 leads to axis 1 and 1 to
            // axis 2.
            const std::optional<std::size_t> number = numberIndex(index, 2);
            return number ? handOut(makeComObject<Positions>(*m_viewpoint, static_cast<long>(*number + 1)), positions)
                          : DISP_E_BADINDEX;
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
};

// Holds the values already read, without a tie to the viewpoint. Reading a value does not move on;
// next() does, and it stops at the end.
class CellPage final : public ComObject<IOlapCellPage>
{
public:
    CellPage(std::vector<Variant> values, bool last) : m_values(std::move(values)), m_last(last) {}

    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override { return answerBool(m_at >= m_values.size(), end); }
    HRESULT STDMETHODCALLTYPE value(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        if (m_at >= m_values.size())
            return failWith(endReached, L"The page of cells is at its end.");
        return m_values[m_at].copyTo(value);
    }
    HRESULT STDMETHODCALLTYPE next() override
    {
        if (m_at < m_values.size())
            ++m_at;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) override { return answerBool(m_last, last); }

private:
    std::vector<Variant> m_values;
    bool m_last;
    std::size_t m_at = 0;
};

// Cells are numbered from 1 across both axes and read from the viewpoint's present state. The
// range and the place in the paging belong to this object, so two results of one viewpoint are
// paged independently.
class Result final : public ComObject<IOlapResult>
{
public:
    explicit Result(Viewpoint& viewpoint) : m_viewpoint(&viewpoint) {}

    HRESULT STDMETHODCALLTYPE getFirstCell(long* cell) override { return answerLong(m_first, cell); }
    HRESULT STDMETHODCALLTYPE setFirstCell(long cell) override
    {
        m_first = std::max(cell, 1L);
        m_next = m_first;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE getLastCell(long* cell) override
    {
        long count = 0;
        if (HRESULT result = cellCount(&count); FAILED(result))
            return result;
        // The limit is cut to the cells there are: with no limit set and 12 cells the answer is
        // 12. The first cell, by contrast, is answered as set, even beyond the count.
        return answerLong(std::min(m_last, count), cell);
    }
    HRESULT STDMETHODCALLTYPE setLastCell(long cell) override
    {
        m_last = cell;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE cellCount(long* count) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::vector<Position>* rows = nullptr;
            const std::vector<Position>* columns = nullptr;
            if (HRESULT result = core->state.positions(static_cast<long>(OlapAxisNumber::rows), rows); FAILED(result))
                return result;
            if (HRESULT result = core->state.positions(static_cast<long>(OlapAxisNumber::columns), columns);
                FAILED(result))
                return result;
            // Three rows and four columns give 12 cells; an axis without positions gives 0.
            return answerLong(static_cast<long>(rows->size() * columns->size()), count);
        });
    }
    HRESULT STDMETHODCALLTYPE nextCellPage(IOlapCellPage** page) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            long last = 0;
            if (!core)
                return E_UNEXPECTED;
            // This goes through cellCount, so the positions of both axes are worked out before a
            // cell is read, and a failure there ends the call.
            if (HRESULT result = getLastCell(&last); FAILED(result))
                return result;
            const long begin = std::min(m_next, last + 1);
            const long end = std::min(begin + pageSize - 1, last);
            std::vector<Variant> values;
            // When the range is used up, begin is one past end. With 12 cells the second call has
            // 13 and 12, reads nothing and hands out an empty last page.
            if (begin <= end)
                if (HRESULT result = core->state.cells(begin, end, values); FAILED(result))
                    return result;
            // The place moves on after the cells were read: a failed read leaves it, so the next
            // call tries the same cells again.
            m_next = end + 1;
            return handOut(makeComObject<CellPage>(std::move(values), end >= last), page);
        });
    }
    HRESULT STDMETHODCALLTYPE axes(IOlapResultAxes** axes) override
    {
        return comBoundary([&] { return handOut(makeComObject<ResultAxes>(*m_viewpoint), axes); });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    long m_first = 1;
    long m_last = LONG_MAX;
    long m_next = 1;
};

} // namespace

ComPtr<IOlapResult> makeResult(Viewpoint& viewpoint)
{
    return makeComObject<Result>(viewpoint);
}

} // namespace zentyr::olap
