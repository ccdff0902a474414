// The axes and dimensions of a viewpoint, and its lists of sorts, filters, totals and heading fields.
#include "companions/olap/ComAnswers.h"
#include "companions/olap/EngineError.h"
#include "companions/olap/ViewpointObjects.h"
#include "framework/Bstr.h"

#include <algorithm>

namespace zentyr::olap {
namespace {

class Dimension;

} // namespace
} // namespace zentyr::olap

namespace zentyr::olap {
namespace {

// One dimension of a viewpoint, known by its index. It keeps no copy of names, axis or current
// member but asks the viewpoint's core at each call, so an object held by a client follows later
// changes.
class Dimension final : public ComObject<IOlapDimension, EngineSelf<Dimension>>
{
public:
    Dimension(Viewpoint& viewpoint, std::size_t dimension) : m_viewpoint(&viewpoint), m_dimension(dimension) {}

    // Together with index, this lets dimensionOf tell whose dimension an interface pointer stands
    // for.
    Viewpoint& viewpoint() const { return *m_viewpoint; }
    std::size_t index() const { return m_dimension; }

    HRESULT STDMETHODCALLTYPE descriptor(IOlapDescriptor** descriptor) override
    {
        return withCore([&](ViewpointCore& core) {
            return handOut(makeDescriptor(m_viewpoint->sharedCore(), core.members.dimensionName(m_dimension),
                                          core.members.dimensionUniqueName(m_dimension)),
                           descriptor);
        });
    }
    HRESULT STDMETHODCALLTYPE selection(IOlapSelection** selection) override
    {
        return comBoundary([&] { return handOut(makeSelection(*m_viewpoint, m_dimension, false), selection); });
    }
    HRESULT STDMETHODCALLTYPE getCurrentMember(IOlapMember** member) override
    {
        return withCore([&](ViewpointCore& core) {
            return handOut(makeMember(*m_viewpoint, core.state.currentMember(m_dimension)), member);
        });
    }
    HRESULT STDMETHODCALLTYPE setCurrentMember(IOlapMember* member) override
    {
        return comBoundary([&]() -> HRESULT {
            const std::optional<CubeMember> found = memberOf(member);
            // The index is compared because a member of another dimension is a valid member too,
            // but would set the slice of the wrong dimension. Both refusals come before
            // changeState, so a bad argument changes nothing.
            if (!found || found->dimension != m_dimension)
                return failWith(E_INVALIDARG, L"The current member of a dimension is one of its own members.");
            return m_viewpoint->changeState(L"Slice", [&](ViewpointCore& core) {
                core.state.setCurrentMember(*found);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE hierarchy(IOlapHierarchy** hierarchy) override
    {
        return comBoundary([&] { return handOut(makeHierarchy(*m_viewpoint, m_dimension), hierarchy); });
    }
    HRESULT STDMETHODCALLTYPE flag(long* flag) override { return answerCount(0, flag); }
    HRESULT STDMETHODCALLTYPE axisNumber(long* axis) override
    {
        return withCore([&](ViewpointCore& core) {
            return answerCount(static_cast<std::size_t>(core.state.axisOf(m_dimension)), axis);
        });
    }
    HRESULT STDMETHODCALLTYPE viewpoint(IOlapObject** viewpoint) override
    {
        // A second smart pointer is made because handOut detaches what it is given: the caller
        // gets that reference, and the one held by m_viewpoint stays.
        return handOut(ComPtr<IOlapObject>(m_viewpoint.get()), viewpoint);
    }
    HRESULT STDMETHODCALLTYPE description(BSTR* xml) override { return returnBstr(L"", xml); }
    // Answers the position among the dimensions that share the axis, counted from 1, or 0 for a
    // dimension on no axis. With dimensions 4, 2 and 7 on the axis, dimension 2 is found at offset
    // 1 and its place is 2.
    HRESULT STDMETHODCALLTYPE placeOnAxis(long* place) override
    {
        return withCore([&](ViewpointCore& core) {
            const long axis = core.state.axisOf(m_dimension);
            // Must come before the axis is read, as 0 is not the number of an axis whose
            // dimensions could be searched.
            if (axis == 0)
                return answerCount(0, place);
            const std::vector<std::size_t>& shared = core.state.axis(axis);
            return answerCount(static_cast<std::size_t>(std::ranges::find(shared, m_dimension) - shared.begin()) + 1,
                               place);
        });
    }

private:
    // Runs the body with the viewpoint's core, or answers E_UNEXPECTED when the viewpoint has
    // none. The core is fetched anew at each call and never stored, since it may be gone by the
    // next one.
    template <class Body>
    HRESULT withCore(Body&& body)
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            return core ? body(*core) : E_UNEXPECTED;
        });
    }

    ComPtr<Viewpoint> m_viewpoint;
    std::size_t m_dimension;
};

// The dimensions placed on one axis, read from the state at each call. The list follows the axis
// as dimensions are moved, and an index is good only until the next change.
class Dimensions final : public ComObject<IOlapDimensions>
{
public:
    Dimensions(Viewpoint& viewpoint, long axis) : m_viewpoint(&viewpoint), m_axis(axis) {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        ViewpointCore* core = m_viewpoint->core();
        return core ? answerCount(core->state.axis(m_axis).size(), count) : E_UNEXPECTED;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapDimension** dimension) override
    {
        return comBoundary([&]() -> HRESULT {
            // The out-argument is checked and cleared first, so that each later return without a
            // dimension leaves the caller a null pointer.
            if (!dimension)
                return E_POINTER;
            *dimension = nullptr;
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::vector<std::size_t>& dimensions = core->state.axis(m_axis);
            if (const VARIANT& value = dereference(index); value.vt == VT_BSTR) {
                // The name is looked up among all dimensions of the cube, so finding it is not
                // enough: the dimension must also be on this axis. Either miss answers S_FALSE
                // with a null pointer, not an error, so a caller has to test the pointer and not
                // just FAILED.
                const std::optional<std::size_t> found = core->members.findDimension(bstrView(value.bstrVal));
                if (!found || std::ranges::find(dimensions, *found) == dimensions.end())
                    return S_FALSE;
                *dimension = makeDimension(*m_viewpoint, *found).detach();
                return S_OK;
            }
            // An index that is not a text is taken as a number; here a bad one is an error, unlike
            // an unknown name.
            const std::optional<std::size_t> number = numberIndex(index, dimensions.size());
            if (!number)
                return DISP_E_BADINDEX;
            *dimension = makeDimension(*m_viewpoint, dimensions[*number]).detach();
            return S_OK;
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    long m_axis;
};

// Holds its own copy of the text, so it outlives a clear of the list it came from.
class Entry final : public ComObject<IOlapEntry>
{
public:
    explicit Entry(std::wstring text) : m_text(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE text(BSTR* text) override { return returnBstr(m_text, text); }
    HRESULT STDMETHODCALLTYPE flag(short* flag) override
    {
        if (!flag)
            return E_POINTER;
        *flag = 0;
        return S_OK;
    }

private:
    std::wstring m_text;
};

// A view of a list of texts that lies inside the core, not a copy of it: clear empties the core's
// own list. Unlike the other collections here it holds the core itself and not the viewpoint, so
// it works without asking for the core at each call.
class Entries final : public ComObject<IOlapEntries>
{
public:
    Entries(std::shared_ptr<ViewpointCore> core, std::vector<std::wstring>& entries)
        : m_core(std::move(core)), m_entries(entries)
    {}

    HRESULT STDMETHODCALLTYPE count(long* count) override { return answerCount(m_entries.size(), count); }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapEntry** entry) override
    {
        return comBoundary([&]() -> HRESULT {
            const std::optional<std::size_t> number = numberIndex(index, m_entries.size());
            return number ? handOut(makeComObject<Entry>(m_entries[*number]), entry) : DISP_E_BADINDEX;
        });
    }
    HRESULT STDMETHODCALLTYPE add(BSTR, IOlapEntry** entry) override
    {
        // Sorting and filtering members by their figures are not offered by this engine: its lists stay empty.
        if (entry)
            *entry = nullptr;
        return failWith(E_NOTIMPL, L"Not implemented.");
    }
    HRESULT STDMETHODCALLTYPE clear(long) override
    {
        m_entries.clear();
        return S_OK;
    }

private:
    // Declared for its lifetime alone: the reference below would dangle if the core were released
    // while a client still holds this object.
    std::shared_ptr<ViewpointCore> m_core; ///< which holds the entries
    std::vector<std::wstring>& m_entries;
};

// Carries a name only; its value reads as an empty VARIANT and cannot be set.
class HeadingField final : public ComObject<IOlapProperty>
{
public:
    explicit HeadingField(std::wstring name) : m_name(std::move(name)) {}
    HRESULT STDMETHODCALLTYPE name(BSTR* text) override { return returnBstr(m_name, text); }
    HRESULT STDMETHODCALLTYPE getValue(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        // VariantInit overwrites without freeing, as fits an out-argument: a caller that passes a
        // VARIANT already holding a text or an object has to clear it first.
        VariantInit(value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE setValue(VARIANT) override
    {
        return failWith(E_ACCESSDENIED, L"The value of a heading field is the engine's.");
    }

private:
    std::wstring m_name;
};

// The heading fields of the whole viewpoint, not of one axis. The core keeps each as a pair of
// name and kind, of which item hands out the name alone.
class HeadingFields final : public ComObject<IOlapHeadingFields>
{
public:
    explicit HeadingFields(Viewpoint& viewpoint) : m_viewpoint(&viewpoint) {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        ViewpointCore* core = m_viewpoint->core();
        return core ? answerCount(core->headingFields.size(), count) : E_UNEXPECTED;
    }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapProperty** field) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::optional<std::size_t> number = numberIndex(index, core->headingFields.size());
            return number ? handOut(makeComObject<HeadingField>(core->headingFields[*number].first), field)
                          : DISP_E_BADINDEX;
        });
    }
    HRESULT STDMETHODCALLTYPE add(BSTR name, long kind, long, IOlapProperty** field) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            // Appended without a search for the same name, so adding one name twice gives two
            // fields.
            core->headingFields.emplace_back(std::wstring(bstrView(name)), kind);
            // The field is in the list by now whether or not the caller wants the object: a null
            // out-argument is allowed and still succeeds.
            return field ? handOut(makeComObject<HeadingField>(std::wstring(bstrView(name))), field) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE removeAll() override
    {
        ViewpointCore* core = m_viewpoint->core();
        if (!core)
            return E_UNEXPECTED;
        core->headingFields.clear();
        return S_OK;
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
};

// A snapshot of one total: removing or adding totals later does not alter it.
class Total final : public ComObject<IOlapTotal>
{
public:
    explicit Total(AxisTotal total) : m_total(std::move(total)) {}
    HRESULT STDMETHODCALLTYPE caption(BSTR* text) override { return returnBstr(m_total.caption, text); }
    HRESULT STDMETHODCALLTYPE type(long* type) override
    {
        return answerCount(static_cast<std::size_t>(m_total.type), type);
    }
    HRESULT STDMETHODCALLTYPE kind(long* kind) override
    {
        return answerCount(static_cast<std::size_t>(m_total.kind), kind);
    }

private:
    AxisTotal m_total;
};

// The totals of one axis. Reading goes straight to the state, while add and remove go through
// changeState and mark the state as changed themselves.
class Totals final : public ComObject<IOlapTotals>
{
public:
    Totals(Viewpoint& viewpoint, long axis) : m_viewpoint(&viewpoint), m_axis(axis) {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        ViewpointCore* core = m_viewpoint->core();
        return core ? answerCount(core->state.totals(m_axis).size(), count) : E_UNEXPECTED;
    }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapTotal** total) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::optional<std::size_t> number = numberIndex(index, core->state.totals(m_axis).size());
            return number ? handOut(makeComObject<Total>(core->state.totals(m_axis)[*number]), total) : DISP_E_BADINDEX;
        });
    }
    HRESULT STDMETHODCALLTYPE add(BSTR caption, long type, long kind, BSTR, long, IOlapTotal** total) override
    {
        return comBoundary([&]() -> HRESULT {
            // The types run without a gap from 1 to 3, so a range test does; the kinds are 2 and
            // 4, and a range would let 3 through, hence the two comparisons below.
            if (type < static_cast<long>(OlapTotalType::all) || type > static_cast<long>(OlapTotalType::excluded))
                return failWith(E_INVALIDARG, L"A total is of type 1, 2 or 3.");
            if (kind != static_cast<long>(OlapTotalKind::shownCells) &&
                kind != static_cast<long>(OlapTotalKind::aggregate))
                return failWith(E_INVALIDARG, L"A total is of kind 2 or 4.");
            // Built once and used twice: one copy goes into the state and another into the object
            // handed out.
            const AxisTotal added{std::wstring(bstrView(caption)), type, kind};
            // The total is handed out only after the change succeeded; on failure the result is
            // passed on and no object is made.
            if (HRESULT result = m_viewpoint->changeState(L"Add total",
                                                          [&](ViewpointCore& core) {
                                                              core.state.totals(m_axis).push_back(added);
                                                              core.state.changed();
                                                              return S_OK;
                                                          });
                FAILED(result))
                return result;
            // A caller that passes null for the total has still added it.
            return total ? handOut(makeComObject<Total>(added), total) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE remove(VARIANT index) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            // The index is checked against the list before the change begins, so a bad one is
            // answered without starting a change that does nothing.
            const std::optional<std::size_t> number = numberIndex(index, core->state.totals(m_axis).size());
            if (!number)
                return DISP_E_BADINDEX;
            return m_viewpoint->changeState(L"Remove total", [&](ViewpointCore& changed) {
                std::vector<AxisTotal>& totals = changed.state.totals(m_axis);
                // The totals behind the removed one move up: removing position 1 of three leaves
                // the former position 2 at position 1. A caller that removes several by number
                // should go from the last to the first.
                totals.erase(totals.begin() + static_cast<std::ptrdiff_t>(*number));
                changed.state.changed();
                return S_OK;
            });
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    long m_axis;
};

// One of the three axes, numbered from 1. It stores just the number and the viewpoint; its lists,
// totals and settings are in the core.
class Axis final : public ComObject<IOlapAxis>
{
public:
    Axis(Viewpoint& viewpoint, long number) : m_viewpoint(&viewpoint), m_number(number) {}

    HRESULT STDMETHODCALLTYPE dimensions(IOlapDimensions** dimensions) override
    {
        return comBoundary([&] { return handOut(makeComObject<Dimensions>(*m_viewpoint, m_number), dimensions); });
    }
    HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) override
    {
        // The list is passed on by reference and not copied, so the object handed out works on the
        // core's own sorts.
        return lists(
            [&](ViewpointCore& core) { return handOut(makeEntries(*m_viewpoint, core.sorts[index()]), sorts); });
    }
    HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) override
    {
        return lists(
            [&](ViewpointCore& core) { return handOut(makeEntries(*m_viewpoint, core.filters[index()]), filters); });
    }
    HRESULT STDMETHODCALLTYPE getSuppressEmpty(VARIANT_BOOL* suppress) override
    {
        return lists([&](ViewpointCore& core) -> HRESULT {
            if (!suppress)
                return E_POINTER;
            *suppress = m_number < 3 && core.state.suppressEmpty(m_number) ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE setSuppressEmpty(VARIANT_BOOL suppress) override
    {
        return comBoundary([&] {
            return m_viewpoint->changeState(L"Suppress empty members", [&](ViewpointCore& core) {
                // Compared with VARIANT_FALSE and not with VARIANT_TRUE, which is -1: a caller
                // that passes 1 for true is understood.
                core.state.setSuppressEmpty(m_number, suppress != VARIANT_FALSE);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE totals(IOlapTotals** totals) override
    {
        return comBoundary([&]() -> HRESULT {
            // Refused here, before an object is made, so that a Totals for the slicer is never
            // handed out from an axis.
            if (m_number == static_cast<long>(OlapAxisNumber::slicer))
                return failWith(E_INVALIDARG, L"The slicer has no totals.");
            return handOut(makeComObject<Totals>(*m_viewpoint, m_number), totals);
        });
    }

private:
    // Axis numbers start at 1 and the core's arrays of sorts and filters at 0: axis 1 uses element
    // 0, axis 3 element 2. Calls on the state take the axis number itself.
    std::size_t index() const { return static_cast<std::size_t>(m_number - 1); }

    // The same guard as Dimension's withCore: no core, no body.
    template <class Body>
    HRESULT lists(Body&& body)
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            return core ? body(*core) : E_UNEXPECTED;
        });
    }

    ComPtr<Viewpoint> m_viewpoint;
    long m_number;
};

class Axes final : public ComObject<IOlapAxes>
{
public:
    explicit Axes(Viewpoint& viewpoint) : m_viewpoint(&viewpoint) {}

    // Fixed, whatever the axes hold: an axis without dimensions counts too. The 3 in item has to
    // match.
    HRESULT STDMETHODCALLTYPE count(long* count) override { return answerCount(3, count); }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapAxis** axis) override
    {
        return comBoundary([&]() -> HRESULT {
            const std::optional<std::size_t> number = numberIndex(index, 3);
            // numberIndex answers an offset from 0 and an Axis wants a number from 1, so offset 0
            // makes axis 1 and offset 2 axis 3.
            return number ? handOut(makeComObject<Axis>(*m_viewpoint, static_cast<long>(*number + 1)), axis)
                          : DISP_E_BADINDEX;
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
};

} // namespace

ComPtr<IOlapAxes> makeAxes(Viewpoint& viewpoint)
{
    return makeComObject<Axes>(viewpoint);
}

// The index is not checked here; callers pass one that they got from the cube's members or from
// the state.
ComPtr<IOlapDimension> makeDimension(Viewpoint& viewpoint, std::size_t dimension)
{
    return makeComObject<Dimension>(viewpoint, dimension);
}

// The entries must belong to the core of this same viewpoint, because that core is all that the
// new object keeps alive.
ComPtr<IOlapEntries> makeEntries(Viewpoint& viewpoint, std::vector<std::wstring>& entries)
{
    return makeComObject<Entries>(viewpoint.sharedCore(), entries);
}

ComPtr<IOlapHeadingFields> makeHeadingFields(Viewpoint& viewpoint)
{
    return makeComObject<HeadingFields>(viewpoint);
}

// The way back from an interface pointer to an index. A dimension of another viewpoint is turned
// down even if its index would fit, since an index means something only within its own viewpoint.
std::optional<std::size_t> dimensionOf(Viewpoint& viewpoint, IOlapDimension* dimension)
{
    const Dimension* own = engineObject<Dimension>(dimension);
    // Viewpoints are compared by address: two that show the same cube still count as different.
    if (!own || &own->viewpoint() != &viewpoint)
        return std::nullopt;
    return own->index();
}

} // namespace zentyr::olap
