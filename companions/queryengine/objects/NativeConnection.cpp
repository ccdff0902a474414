/*
 * Presents an engine connection as a data-access connection that can be looked at but not used. A
 * caller holding the interface calls a getter directly, while automation first turns a name into a
 * number in GetIDsOfNames and then passes that number to Invoke, which forwards to the same
 * getter. Connection text, provider and state are answered from the engine's connection at the
 * moment of the call, so nothing is cached here. The remaining connection members end in refuse,
 * which gives them one common error.
 */
#include "companions/queryengine/objects/NativeConnection.h"

#include "companions/queryengine/EngineError.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <array>
#include <string_view>

namespace zentyr::qe {
namespace {

/// The members that automation reaches, by their names in the data-access connection's own description.
enum class Member : DISPID {
    // Zero is DISPID_VALUE, so automation that names no member reads the connection text as the
    // object's default value.
    connectionString = 0,
    provider = 10,
    state = 30,
};

// GetIDsOfNames searches this table and Invoke switches on Member, so a further member needs both
// an entry here and a case there.
constexpr std::array<std::pair<std::wstring_view, Member>, 3> memberNames = {{
    {L"ConnectionString", Member::connectionString},
    {L"Provider", Member::provider},
    {L"State", Member::state},
}};

HRESULT refuse()
{
    return publish({E_NOTIMPL, L"The query engine reads this connection's database itself: through its data-access "
                               L"connection the connection is only described, not opened, run or changed."});
}

// The caller owns the string. A null text still becomes an allocated empty string, so a null
// result means that memory ran out and nothing else.
HRESULT giveText(const wchar_t* text, BSTR* result)
{
    if (!result)
        return E_POINTER;
    *result = SysAllocString(text ? text : L"");
    return *result ? S_OK : E_OUTOFMEMORY;
}

} // namespace

IUnknown* NativeConnection::findInterface(REFIID interfaceId)
{
    // Both the connection interface that a caller of an older release asks for and this release's answer it.
    const bool isConnection = interfaceId == adoConnectionInterface || interfaceId == __uuidof(_ADOConnection) ||
                              interfaceId == __uuidof(Connection15) || interfaceId == __uuidof(_ADO) ||
                              interfaceId == __uuidof(IDispatch);
    // These interfaces derive from one another in a single line, so one pointer serves for each of
    // the ids. Another id gets null.
    return isConnection ? static_cast<_ADOConnection*>(this) : nullptr;
}

HRESULT NativeConnection::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    HRESULT result = S_OK;
    for (UINT index = 0; index < count; ++index) {
        ids[index] = DISPID_UNKNOWN;
        // By the rules of IDispatch the first name is the member and the later ones are its
        // arguments, of which these members have none. The names "State" and "x" therefore give 30
        // and DISPID_UNKNOWN, and the call as a whole returns DISP_E_UNKNOWNNAME.
        if (index > 0 || !names[index]) {
            result = DISP_E_UNKNOWNNAME;
            continue;
        }
        const std::wstring_view name = names[index];
        bool found = false;
        for (const auto& [known, member] : memberNames) {
            // Automation names ignore case, so "state" finds "State". The ordinal comparison keeps
            // the answer the same in every locale.
            if (known.size() == name.size() &&
                CompareStringOrdinal(known.data(), static_cast<int>(known.size()), name.data(),
                                     static_cast<int>(name.size()), TRUE) == CSTR_EQUAL) {
                ids[index] = static_cast<DISPID>(member);
                found = true;
            }
        }
        if (!found)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT NativeConnection::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                 EXCEPINFO*, UINT*)
{
    // The flags are tested by bit because callers may ask for a method and a property read at
    // once. A plain put gets the explanation from refuse whichever member it names; a plain method
    // call finds no member.
    if (!(flags & DISPATCH_PROPERTYGET))
        return (flags & DISPATCH_PROPERTYPUT) ? refuse() : DISP_E_MEMBERNOTFOUND;
    if (arguments && arguments->cArgs > 0)
        return DISP_E_BADPARAMCOUNT;
    if (!result)
        return E_POINTER;
    // The caller's variant may hold anything on entry, so it is initialised and not cleared.
    VariantInit(result);
    switch (static_cast<Member>(member)) {
    // The type is set before the getter runs. If the allocation fails, the string pointer is null,
    // which a VT_BSTR variant may hold and which can still be cleared.
    case Member::connectionString: result->vt = VT_BSTR; return get_ConnectionString(&result->bstrVal);
    case Member::provider: result->vt = VT_BSTR; return get_Provider(&result->bstrVal);
    case Member::state: result->vt = VT_I4; return get_State(&result->lVal);
    }
    // Member has DISPID as its underlying type, so a number it does not name, such as 5, passes
    // through the switch and ends here with an empty result.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT NativeConnection::get_ConnectionString(BSTR* text)
{
    return giveText(m_connection->connectionText(), text);
}

HRESULT NativeConnection::get_Provider(BSTR* provider)
{
    Variant value;
    IQEProperty* property = m_connection->properties()->find(L"Provider");
    // A property that is missing, cannot be read or holds something other than a text leads to an
    // empty provider and success, not to an error.
    if (property && SUCCEEDED(property->getValue(value)) && value.vt == VT_BSTR)
        return giveText(value.bstrVal, provider);
    return giveText(L"", provider);
}

HRESULT NativeConnection::get_State(LONG* state)
{
    // A connection that is in any state but connected is reported as closed.
    if (!state)
        return E_POINTER;
    *state = m_connection->state() == QEConnectionState::connected ? adStateOpen : adStateClosed;
    return S_OK;
}

// What a description cannot do.

HRESULT NativeConnection::get_Properties(ADOProperties** properties)
{
    // COM expects an interface result to be null after a failure, so it is cleared before the
    // refusal.
    if (properties)
        *properties = nullptr;
    return refuse();
}
HRESULT NativeConnection::put_ConnectionString(BSTR)
{
    return refuse();
}
HRESULT NativeConnection::get_CommandTimeout(LONG*)
{
    return refuse();
}
HRESULT NativeConnection::put_CommandTimeout(LONG)
{
    return refuse();
}
HRESULT NativeConnection::get_ConnectionTimeout(LONG*)
{
    return refuse();
}
HRESULT NativeConnection::put_ConnectionTimeout(LONG)
{
    return refuse();
}
HRESULT NativeConnection::get_Version(BSTR*)
{
    return refuse();
}
HRESULT NativeConnection::Close()
{
    return refuse();
}
HRESULT NativeConnection::Execute(BSTR, VARIANT*, long, _ADORecordset** rows)
{
    if (rows)
        *rows = nullptr;
    return refuse();
}
HRESULT NativeConnection::BeginTrans(long*)
{
    return refuse();
}
HRESULT NativeConnection::CommitTrans()
{
    return refuse();
}
HRESULT NativeConnection::RollbackTrans()
{
    return refuse();
}
HRESULT NativeConnection::Open(BSTR, BSTR, BSTR, long)
{
    return refuse();
}
HRESULT NativeConnection::get_Errors(ADOErrors** errors)
{
    if (errors)
        *errors = nullptr;
    return refuse();
}
HRESULT NativeConnection::get_DefaultDatabase(BSTR*)
{
    return refuse();
}
HRESULT NativeConnection::put_DefaultDatabase(BSTR)
{
    return refuse();
}
HRESULT NativeConnection::get_IsolationLevel(IsolationLevelEnum*)
{
    return refuse();
}
HRESULT NativeConnection::put_IsolationLevel(IsolationLevelEnum)
{
    return refuse();
}
HRESULT NativeConnection::get_Attributes(long*)
{
    return refuse();
}
HRESULT NativeConnection::put_Attributes(long)
{
    return refuse();
}
HRESULT NativeConnection::get_CursorLocation(CursorLocationEnum*)
{
    return refuse();
}
HRESULT NativeConnection::put_CursorLocation(CursorLocationEnum)
{
    return refuse();
}
HRESULT NativeConnection::get_Mode(ConnectModeEnum*)
{
    return refuse();
}
HRESULT NativeConnection::put_Mode(ConnectModeEnum)
{
    return refuse();
}
HRESULT NativeConnection::put_Provider(BSTR)
{
    return refuse();
}
HRESULT NativeConnection::OpenSchema(SchemaEnum, VARIANT, VARIANT, _ADORecordset** rows)
{
    if (rows)
        *rows = nullptr;
    return refuse();
}
HRESULT NativeConnection::Cancel()
{
    return refuse();
}

} // namespace zentyr::qe
