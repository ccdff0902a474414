// An engine object: a viewpoint on a cube. A root viewpoint is opened on a connection, a nested one on another
// viewpoint, whose layout and selections it starts from when it has no state of its own; from then on each changes
// apart from the other. Its axes, dimensions, selections and result are objects that keep the viewpoint alive and
// work on its state, so that a change through one shows through all of them.
#pragma once

#include "companions/olap/Connection.h"
#include "companions/olap/ViewpointState.h"

namespace zentyr::olap {

/// The state of an open viewpoint, which its objects share.
struct ViewpointCore
{
    explicit ViewpointCore(std::shared_ptr<const CubeSource> source)
        : cube(std::move(source)), members(*cube), state(members)
    {}
    /// A copy reads the members anew for itself.
    ViewpointCore(const ViewpointCore& other)
        : cube(other.cube),
          members(*cube),
          state(other.state),
          headingFields(other.headingFields),
          sorts(other.sorts),
          filters(other.filters)
    {
        state.rebind(members);
    }

    std::shared_ptr<const CubeSource> cube;
    CubeMembers members;
    ViewpointState state;
    std::vector<std::pair<std::wstring, long>> headingFields; ///< name and kind
    std::array<std::vector<std::wstring>, 3> sorts;
    std::array<std::vector<std::wstring>, 3> filters;
};

class Viewpoint final : public WithoutTypeInformation<ComObject<IOlapObject, IOlapXmlPersist, EngineSelf<Viewpoint>,
                                                                SupportsErrorInfo<IOlapObject, IOlapXmlPersist>>>
{
public:
    ~Viewpoint() override;

    HRESULT STDMETHODCALLTYPE kind(long* kind) override;
    HRESULT STDMETHODCALLTYPE parent(VARIANT* parent) override;
    HRESULT STDMETHODCALLTYPE axes(IOlapAxes** axes) override;
    HRESULT STDMETHODCALLTYPE result(IOlapResult** result) override;
    HRESULT STDMETHODCALLTYPE reserveName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE open(VARIANT source, long mode, long layout, VARIANT state, long flags) override;
    HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) override;
    HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) override;
    HRESULT STDMETHODCALLTYPE headingFields(IOlapHeadingFields** fields) override;
    HRESULT STDMETHODCALLTYPE moveDimension(IOlapDimension* dimension, long axis, long position) override;
    HRESULT STDMETHODCALLTYPE exchangeDimensions(IOlapDimension* first, IOlapDimension* second) override;

    // The state as XML (ViewpointXml.cpp): the dimensions of each axis, each dimension's selection and current
    // member, and the axes' options, all by name, so that a state restored into a viewpoint of another connection to
    // the same cube shows the same. A state loaded before the viewpoint is open is applied when it opens.
    HRESULT STDMETHODCALLTYPE elementName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE save(IXMLDOMElement* element, long scope, long flags) override;
    HRESULT STDMETHODCALLTYPE load(IXMLDOMElement* element, long flags) override;

    /// The state, or null with the error information set while the viewpoint is not open.
    ViewpointCore* core();
    std::shared_ptr<ViewpointCore> sharedCore() const { return m_core; }

    /// Applies a change to the state and records it, as one unit, in the undo manager of the viewpoint's connection.
    template <class Change>
    HRESULT changeState(const wchar_t* description, Change&& change)
    {
        ViewpointCore* state = core();
        if (!state)
            return E_UNEXPECTED;
        ViewpointState before = state->state;
        const HRESULT result = change(*state);
        if (SUCCEEDED(result))
            recordChange(std::move(before), description);
        return result;
    }

    /// The undo manager of the connection at the top of the chain, or null.
    IOleUndoManager* undoManager() const;

private:
    void recordChange(ViewpointState before, const wchar_t* description);
    HRESULT applyPendingState();

    std::wstring m_name;
    ComPtr<Connection> m_connection;
    ComPtr<Viewpoint> m_parent;
    std::shared_ptr<ViewpointCore> m_core;
    ComPtr<IXMLDOMElement> m_pendingState;
};

} // namespace zentyr::olap
