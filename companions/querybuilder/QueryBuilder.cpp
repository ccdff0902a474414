/*
 * Answers late-bound calls for a single command, which gets a command text from the user. Type
 * information and member names come from the type library, while Invoke itself recognizes the
 * member and sorts its arguments. It fills a CommandRequest with the text passed in, lets describe
 * add what the connection tells, and hands it to askForCommand. Nothing is kept from one call to
 * the next.
 */
#include "companions/querybuilder/QueryBuilder.h"

#include "companions/querybuilder/QueryBuilderDialog.h"
#include "framework/Bstr.h"
#include "framework/TypeLibrary.h"

#include <adoint.h>

namespace zentyr::querybuilder {
namespace {

/// The data-access connection interface, by which the connection is read.
constexpr IID connectionInterface = {0x00000550, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

// Null when the type is not found; each caller tests for that.
ComPtr<ITypeInfo> commandsType()
{
    return findTypeInfo(queryBuilderCommands);
}

/// Where the connection leads, as it tells it; what it cannot tell stays empty.
void describe(IDispatch* connection, CommandRequest& request)
{
    ComPtr<_ADOConnection> access;
    if (!connection ||
        FAILED(connection->QueryInterface(connectionInterface, reinterpret_cast<void**>(access.put()))) || !access)
        return;
    Bstr provider, text;
    // The two properties are read independently, so a failure of one does not lose the other.
    if (SUCCEEDED(access->get_Provider(provider.put())))
        request.provider = provider.str();
    if (SUCCEEDED(access->get_ConnectionString(text.put())))
        request.connectionText = text.str();
}

} // namespace

HRESULT QueryBuilder::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = commandsType() ? 1 : 0;
    return S_OK;
}

HRESULT QueryBuilder::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    *info = commandsType().detach();
    // The reference detached above now belongs to the caller.
    return *info ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT QueryBuilder::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    const ComPtr<ITypeInfo> type = commandsType();
    // The ids come from the type library, so the one given there has to equal buildCommandMember,
    // which Invoke compares with.
    return type ? type->GetIDsOfNames(names, count, ids) : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT QueryBuilder::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                             EXCEPINFO*, UINT*)
{
    if (member != buildCommandMember)
        return DISP_E_MEMBERNOTFOUND;
    // A bit test, because some callers combine the method flag with the one for reading a
    // property.
    if (!(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!arguments || arguments->cNamedArgs > 0)
        return DISP_E_NONAMEDARGS;
    return comBoundary([&] {
        // The connection and the text, told apart by their kinds, whatever else the caller passed.
        CommandRequest request;
        // Borrowed without a reference of its own: the caller keeps the arguments alive during the
        // call.
        IDispatch* connection = nullptr;
        // Automation passes arguments last first, so of two texts the leftmost wins: for ("a",
        // "b") the loop meets "b", then replaces it with "a".
        for (UINT index = 0; index < arguments->cArgs; ++index) {
            const VARIANT& argument = arguments->rgvarg[index];
            if (argument.vt == VT_DISPATCH)
                connection = argument.pdispVal;
            else if (argument.vt == VT_BSTR && argument.bstrVal)
                request.text.assign(argument.bstrVal, SysStringLen(argument.bstrVal));
        }
        describe(connection, request);
        const std::optional<std::wstring> command = askForCommand(GetActiveWindow(), request);
        // No command was given: S_FALSE, with `result` left untouched.
        if (!command)
            return S_FALSE;
        // Null when the caller does not want the return value. Otherwise the string becomes the
        // caller's to free.
        if (result) {
            VariantInit(result);
            result->vt = VT_BSTR;
            result->bstrVal = Bstr(*command).detach();
        }
        return S_OK;
    });
}

} // namespace zentyr::querybuilder
