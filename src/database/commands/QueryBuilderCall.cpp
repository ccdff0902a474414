#include "database/commands/QueryBuilderCall.h"

#include "framework/Bstr.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"

#include <adoint.h>

#include <array>
#include <string>

namespace zentyr {
namespace {

// The call's arguments are the values themselves.
static_assert(sizeof(Variant) == sizeof(VARIANT));

constexpr wchar_t builderClassValue[] = L"QueryBuilderProgID";
constexpr wchar_t builderFunctionValue[] = L"QueryBuilderFunctionName";
/// The longest value read, without its end.
constexpr std::size_t longestValue = 255;
/// How many names of a member are asked for; the first is the member's own.
constexpr UINT namesAsked = 64;

/// The provider of the connection's data-access connection, with that connection; empty when it has none.
std::wstring providerOf(const QEPropertyBagRef& connection, ComPtr<IDispatch>& native)
{
    if (!connection || FAILED(connection.get()->getNativeConnection(native.put())) || !native)
        return {};
    ComPtr<_ADOConnection> access;
    if (FAILED(native->QueryInterface(adoConnectionInterface, reinterpret_cast<void**>(access.put()))) || !access)
        return {};
    Bstr provider;
    if (FAILED(access->get_Provider(provider.put())))
        return {};
    return std::wstring(provider.view());
}

/// The user's value, else the machine's; empty when neither has one.
std::wstring readProviderValue(const std::wstring& provider, const wchar_t* name)
{
    const std::wstring key = std::wstring(installationKey) + L"\\DatabaseOptions\\" + provider;
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        std::array<wchar_t, longestValue + 1> value{};
        DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegGetValueW(hive, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(), &size) == ERROR_SUCCESS &&
            value[0] != 0)
            return value.data();
    }
    return {};
}

ComPtr<IDispatch> createBuilder(const std::wstring& name)
{
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(name.c_str(), &classId)) && FAILED(CLSIDFromString(name.c_str(), &classId)))
        return {};
    ComPtr<IDispatch> builder;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(builder.put()))))
        return {};
    return builder;
}

/// The builder's first function of that name, letter case included, with its description; false for none.
bool findFunction(ITypeInfo& type, const std::wstring& name, std::vector<Variant>& values, IDispatch& native,
                  std::wstring_view text)
{
    TYPEATTR* attributes = nullptr;
    if (FAILED(type.GetTypeAttr(&attributes)) || !attributes)
        return false;
    const WORD functions = attributes->cFuncs;
    type.ReleaseTypeAttr(attributes);
    for (UINT index = 0; index < functions; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(type.GetFuncDesc(index, &function)) || !function)
            continue;
        std::array<BSTR, namesAsked> names{};
        UINT named = 0;
        const bool isIt = SUCCEEDED(type.GetNames(function->memid, names.data(), namesAsked, &named)) && named > 0 &&
                          names[0] && name == names[0];
        for (UINT each = 0; each < named; ++each)
            SysFreeString(names[each]);
        if (isIt) {
            // One value a parameter, the last first: a text for a text, the connection for any other input.
            const auto count = static_cast<std::size_t>(function->cParams);
            values.assign(count, Variant());
            for (std::size_t parameter = 0; parameter < count; ++parameter) {
                const ELEMDESC& described = function->lprgelemdescParam[parameter];
                if (!(described.paramdesc.wParamFlags & PARAMFLAG_FIN))
                    continue;
                Variant& value = values[count - 1 - parameter];
                if (described.tdesc.vt == VT_BSTR) {
                    value = Variant(text);
                } else {
                    value.vt = VT_DISPATCH;
                    value.pdispVal = ComPtr<IDispatch>(&native).detach();
                }
            }
        }
        type.ReleaseFuncDesc(function);
        if (isIt)
            return true;
    }
    return false;
}

} // namespace

void QueryBuilderCall::release()
{
    builder = nullptr;
    function = DISPID_UNKNOWN;
    values.clear();
    arguments = {};
}

bool prepareQueryBuilder(const QEPropertyBagRef& connection, std::wstring_view text, QueryBuilderCall& call,
                         bool* named)
{
    call.release();
    if (named)
        *named = false;
    ComPtr<IDispatch> native;
    const std::wstring provider = providerOf(connection, native);
    // A connection that has no data-access connection leaves the engine's reason behind; no one is told of it.
    clearCurrentError();
    if (provider.empty())
        return false;
    const std::wstring className = readProviderValue(provider, builderClassValue);
    std::wstring function = readProviderValue(provider, builderFunctionValue);
    if (named)
        *named = !className.empty() && !function.empty();
    ComPtr<IDispatch> builder = className.empty() ? ComPtr<IDispatch>() : createBuilder(className);
    if (!builder)
        return false;
    ComPtr<ITypeInfo> type;
    if (function.empty() || FAILED(builder->GetTypeInfo(0, 0, type.put())) || !type ||
        !findFunction(*type, function, call.values, *native, text))
        return false;
    LPOLESTR names[] = {function.data()};
    if (FAILED(builder->GetIDsOfNames(IID_NULL, names, 1, 0, &call.function))) {
        call.release();
        return false;
    }
    call.builder = std::move(builder);
    call.arguments.cArgs = static_cast<UINT>(call.values.size());
    call.arguments.rgvarg = call.values.empty() ? nullptr : call.values.data();
    return true;
}

} // namespace zentyr
