#include "companions/olap/Viewpoint.h"

#include "companions/olap/EngineError.h"
#include "companions/olap/UndoManager.h"
#include "companions/olap/ViewpointObjects.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <set>

namespace zentyr::olap {
namespace {

/// The names that the live viewpoints of the process hold. Viewpoints are used from the thread that made them. The set
/// outlives every viewpoint, those that a host releases while the module unloads too.
std::set<std::wstring>& reservedNames()
{
    static auto* names = new std::set<std::wstring>;
    return *names;
}

/// The unit that gives the viewpoint's state back `target`; its own undoing gives back the state it replaced. The
/// connection's undo manager keeps the unit, and the viewpoint keeps the connection: the unit holds the state without
/// keeping it, so that a viewpoint that its host lets go closes its connection, and a unit of a viewpoint gone does
/// nothing.
ComPtr<IOleUndoUnit> stateUnit(std::weak_ptr<ViewpointCore> state, ViewpointState target, std::wstring description)
{
    return makeComObject<ActionUndoUnit>(description, [=]() mutable -> ComPtr<IOleUndoUnit> {
        const std::shared_ptr<ViewpointCore> core = state.lock();
        if (!core)
            return nullptr;
        ViewpointState replaced = core->state;
        core->state = std::move(target);
        core->state.changed();
        return stateUnit(state, std::move(replaced), description);
    });
}

} // namespace

IOleUndoManager* Viewpoint::undoManager() const
{
    const Viewpoint* top = this;
    while (top->m_parent)
        top = top->m_parent.get();
    return top->m_connection ? top->m_connection->undoManager() : nullptr;
}

void Viewpoint::recordChange(ViewpointState before, const wchar_t* description)
{
    if (IOleUndoManager* manager = undoManager())
        manager->Add(stateUnit(m_core, std::move(before), description).get());
}

Viewpoint::~Viewpoint()
{
    if (!m_name.empty())
        reservedNames().erase(m_name);
}

ViewpointCore* Viewpoint::core()
{
    // A viewpoint opened on one that was not yet open itself starts from its parent once that one is.
    if (!m_core && m_parent)
        if (ViewpointCore* parentCore = m_parent->core()) {
            m_core = std::make_shared<ViewpointCore>(*parentCore);
            if (FAILED(applyPendingState()))
                return nullptr;
        }
    if (!m_core)
        failWith(E_UNEXPECTED, L"The viewpoint is not open on a cube.");
    return m_core.get();
}

HRESULT Viewpoint::kind(long* kind)
{
    if (!kind)
        return E_POINTER;
    *kind = static_cast<long>(m_parent ? OlapObjectKind::nested : OlapObjectKind::root);
    return S_OK;
}

HRESULT Viewpoint::parent(VARIANT* parent)
{
    return comBoundary([&] {
        if (!parent)
            return E_POINTER;
        VariantInit(parent);
        if (m_parent)
            return Variant(static_cast<IDispatch*>(m_parent.get())).copyTo(parent);
        return m_connection ? Variant(static_cast<IDispatch*>(m_connection.get())).copyTo(parent) : S_OK;
    });
}

HRESULT Viewpoint::axes(IOlapAxes** axes)
{
    return comBoundary([&] {
        if (!axes)
            return E_POINTER;
        *axes = makeAxes(*this).detach();
        return S_OK;
    });
}

HRESULT Viewpoint::result(IOlapResult** result)
{
    return comBoundary([&]() -> HRESULT {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (!core())
            return E_UNEXPECTED;
        *result = makeResult(*this).detach();
        return S_OK;
    });
}

HRESULT Viewpoint::reserveName(BSTR name)
{
    return comBoundary([&] {
        const std::wstring wanted(bstrView(name));
        if (wanted.empty() || wanted == m_name)
            return wanted.empty() ? failWith(E_INVALIDARG, L"A viewpoint's name cannot be empty.") : S_OK;
        if (!reservedNames().insert(wanted).second)
            return failWith(E_INVALIDARG, L"Another viewpoint is named " + wanted + L".");
        if (!m_name.empty())
            reservedNames().erase(m_name);
        m_name = wanted;
        return S_OK;
    });
}

HRESULT Viewpoint::open(VARIANT source, long, long, VARIANT, long)
{
    return comBoundary([&]() -> HRESULT {
        IUnknown* object = variantObject(source);
        if (Connection* connection = engineObject<Connection>(object)) {
            std::shared_ptr<const CubeSource> cube = connection->cube();
            if (!cube)
                return failWith(E_UNEXPECTED, L"The connection is not connected to a cube.");
            // A viewpoint that already shows this cube keeps its layout.
            if (!m_core || m_core->cube != cube)
                m_core = std::make_shared<ViewpointCore>(std::move(cube));
            m_connection = connection;
            m_parent = nullptr;
            return applyPendingState();
        }
        if (Viewpoint* parent = engineObject<Viewpoint>(object)) {
            for (Viewpoint* above = parent; above; above = above->m_parent.get())
                if (above == this)
                    return failWith(E_INVALIDARG, L"A viewpoint cannot be opened on itself.");
            m_parent = parent;
            m_connection = nullptr;
            // A chain is read from the top down and opened from the bottom up: a parent that is not open yet gives
            // this viewpoint its state when it opens.
            const std::shared_ptr<ViewpointCore> parentCore = parent->sharedCore();
            if (!parentCore) {
                m_core = nullptr;
                return S_OK;
            }
            if (!m_core || m_core->cube != parentCore->cube)
                m_core = std::make_shared<ViewpointCore>(*parentCore);
            return applyPendingState();
        }
        return failWith(E_INVALIDARG, L"A viewpoint is opened on a connection or on another viewpoint of the engine.");
    });
}

HRESULT Viewpoint::sorts(IOlapEntries** sorts)
{
    return comBoundary([&]() -> HRESULT {
        ViewpointCore* state = core();
        if (!sorts || !state)
            return state ? E_POINTER : E_UNEXPECTED;
        *sorts = makeEntries(*this, state->sorts[2]).detach();
        return S_OK;
    });
}

HRESULT Viewpoint::filters(IOlapEntries** filters)
{
    return comBoundary([&]() -> HRESULT {
        ViewpointCore* state = core();
        if (!filters || !state)
            return state ? E_POINTER : E_UNEXPECTED;
        *filters = makeEntries(*this, state->filters[2]).detach();
        return S_OK;
    });
}

HRESULT Viewpoint::headingFields(IOlapHeadingFields** fields)
{
    return comBoundary([&] {
        if (!fields)
            return E_POINTER;
        *fields = makeHeadingFields(*this).detach();
        return S_OK;
    });
}

HRESULT Viewpoint::moveDimension(IOlapDimension* dimension, long axis, long position)
{
    return comBoundary([&]() -> HRESULT {
        const std::optional<std::size_t> index = dimensionOf(*this, dimension);
        if (!index)
            return failWith(E_INVALIDARG, L"The dimension is not one of this viewpoint.");
        return changeState(L"Move dimension",
                           [&](ViewpointCore& state) { return state.state.moveDimension(*index, axis, position); });
    });
}

HRESULT Viewpoint::exchangeDimensions(IOlapDimension* first, IOlapDimension* second)
{
    return comBoundary([&]() -> HRESULT {
        const std::optional<std::size_t> one = dimensionOf(*this, first);
        const std::optional<std::size_t> other = dimensionOf(*this, second);
        if (!one || !other)
            return failWith(E_INVALIDARG, L"The dimensions are not both of this viewpoint.");
        return changeState(L"Exchange dimensions", [&](ViewpointCore& state) {
            state.state.exchangeDimensions(*one, *other);
            return S_OK;
        });
    });
}

} // namespace zentyr::olap
