/*
 * Keeps a connection text and the cube opened from it. A connect reduces its source to a text,
 * parses that, opens the cube, and stores both only when all of this has worked. The undo manager
 * and the partner are merely held for others and play no part in connecting.
 */
#include "companions/olap/Connection.h"

#include "companions/olap/ConnectionText.h"
#include "companions/olap/EngineError.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

namespace zentyr::olap {
namespace {

/// A relational cube of this engine has no parameters.
class NoParameters final : public ComObject<IOlapParameters>
{
public:
    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT, IOlapParameter** parameter) override
    {
        if (parameter)
            *parameter = nullptr;
        return failWith(DISP_E_BADINDEX, L"The cube has no parameters.");
    }
};

/// The text of what connect was given: a text, or the connection that a cube browser handed out.
HRESULT connectionTextOf(const VARIANT& source, std::wstring& text)
{
    const VARIANT& value = dereference(source);
    if (value.vt == VT_BSTR) {
        text = bstrView(value.bstrVal);
        return S_OK;
    }
    ComPtr<IOlapConnection> other;
    // A VARIANT without an object is turned down before QueryInterface is called on it; an object
    // that is no connection fails the query and ends in the same error.
    if (IUnknown* object = variantObject(value);
        !object || FAILED(object->QueryInterface(__uuidof(IOlapConnection), other.putVoid())))
        return failWith(E_INVALIDARG, L"A connection is made from a connection text or from another connection.");
    BSTR otherText = nullptr;
    if (HRESULT result = other->text(&otherText); FAILED(result))
        return result;
    text = bstrView(otherText);
    // The other connection handed over ownership of its text, so it is freed here, after the copy
    // into the string.
    SysFreeString(otherText);
    return S_OK;
}

} // namespace

HRESULT Connection::text(BSTR* text)
{
    return returnBstr(m_text, text);
}

HRESULT Connection::parameters(IOlapParameters** parameters)
{
    return comBoundary([&] {
        if (!parameters)
            return E_POINTER;
        *parameters = makeComObject<NoParameters>().detach();
        return S_OK;
    });
}

HRESULT Connection::connect(VARIANT source, long)
{
    return comBoundary([&] {
        std::wstring text;
        if (HRESULT result = connectionTextOf(source, text); FAILED(result))
            return result;
        // Runs for a text taken from another connection too, so both kinds of source pass the same
        // check.
        const std::optional<ParsedConnectionText> parsed = parseConnectionText(text);
        if (!parsed)
            return notAConnectionText(text);
        std::wstring message;
        std::unique_ptr<CubeSource> cube = CubeSource::open(*parsed, message);
        if (!cube)
            return failWith(E_FAIL, message);
        // Nothing is stored before this point: a connect that fails leaves the earlier text and
        // cube in place.
        m_text = text;
        m_cube = std::move(cube);
        return S_OK;
    });
}

// Drops the cube but keeps the text, which can still be read afterwards and given to connect
// again. Without an open cube it does nothing and succeeds.
HRESULT Connection::disconnect()
{
    m_cube.reset();
    return S_OK;
}

HRESULT Connection::attachUndoManager(IOleUndoManager* manager)
{
    m_undoManager = manager;
    return S_OK;
}

HRESULT Connection::attachedUndoManager(IOleUndoManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = m_undoManager.get();
    // No manager is not an error: the caller gets null and S_FALSE, which FAILED does not catch.
    if (!*manager)
        return S_FALSE;
    (*manager)->AddRef();
    // The pointer came from get, which adds no reference, so the caller's own is added here and is
    // the caller's to release.
    return S_OK;
}

HRESULT Connection::passwordPolicy(long* policy)
{
    if (!policy)
        return E_POINTER;
    // The password of a database is the user's to give at each logon; a saved report keeps none.
    *policy = static_cast<long>(OlapPasswordPolicy::drop);
    return S_OK;
}

HRESULT Connection::attachPartner(IUnknown* partner)
{
    m_partner = partner;
    return S_OK;
}

} // namespace zentyr::olap
