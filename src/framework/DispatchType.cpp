#include "framework/DispatchType.h"

#include "framework/Handles.h"
#include "framework/Variant.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace zentyr {
namespace {

using Parameter = DispatchType::Parameter;

/// The index under which a dual interface's dispatch description refers to its vtable description.
constexpr UINT vtableView = static_cast<UINT>(-1);

class TypeAttributes : ScopeBound
{
public:
    explicit TypeAttributes(ITypeInfo& info) : m_info(info)
    {
        if (FAILED(info.GetTypeAttr(&m_attributes)))
            throw std::bad_alloc();
    }

    ~TypeAttributes() { m_info.ReleaseTypeAttr(m_attributes); }

    const TYPEATTR* operator->() const { return m_attributes; }

private:
    ITypeInfo& m_info;
    TYPEATTR* m_attributes = nullptr;
};

ComPtr<ITypeInfo> referencedType(ITypeInfo& info, HREFTYPE reference)
{
    ComPtr<ITypeInfo> type;
    return SUCCEEDED(info.GetRefTypeInfo(reference, type.put())) ? type : nullptr;
}

ComPtr<ITypeInfo> implementedType(ITypeInfo& info, UINT index)
{
    HREFTYPE reference = 0;
    return SUCCEEDED(info.GetRefTypeOfImplType(index, &reference)) ? referencedType(info, reference) : nullptr;
}

/// A described type as a variant would hold it. An interface is one pointer short of a value.
struct VariantType
{
    VARTYPE type = VT_EMPTY;
    int indirections = 0;
};

VariantType variantTypeOf(ITypeInfo& info, const TYPEDESC& description);

VariantType variantTypeOfNamed(ITypeInfo& named)
{
    const TypeAttributes attributes(named);
    switch (attributes->typekind) {
    case TKIND_ENUM: return {VT_I4};
    case TKIND_ALIAS: return variantTypeOf(named, attributes->tdescAlias);
    case TKIND_COCLASS:
    case TKIND_DISPATCH: return {VT_DISPATCH, -1};
    case TKIND_INTERFACE:
        return attributes->wTypeFlags & TYPEFLAG_FDISPATCHABLE ? VariantType{VT_DISPATCH, -1}
                                                               : VariantType{VT_UNKNOWN, -1};
    default: return {VT_RECORD};
    }
}

VariantType variantTypeOf(ITypeInfo& info, const TYPEDESC& description)
{
    switch (description.vt) {
    case VT_PTR: {
        const VariantType pointee = variantTypeOf(info, *description.lptdesc);
        return {pointee.type, pointee.indirections + 1};
    }
    case VT_SAFEARRAY: return {static_cast<VARTYPE>(VT_ARRAY | variantTypeOf(info, *description.lptdesc).type)};
    case VT_USERDEFINED: {
        const ComPtr<ITypeInfo> named = referencedType(info, description.hreftype);
        return named ? variantTypeOfNamed(*named) : VariantType{VT_RECORD};
    }
    case VT_INT: return {VT_I4};
    case VT_UINT: return {VT_UI4};
    default: return {description.vt};
    }
}

std::vector<Parameter> readParameters(ITypeInfo& info, const FUNCDESC& function)
{
    std::vector<Parameter> parameters;
    for (const ELEMDESC& element : std::span(function.lprgelemdescParam, static_cast<std::size_t>(function.cParams))) {
        const USHORT flags = element.paramdesc.wParamFlags;
        if (flags & (PARAMFLAG_FRETVAL | PARAMFLAG_FLCID))
            continue;
        const VariantType type = variantTypeOf(info, element.tdesc);
        const bool isWritten = (flags & PARAMFLAG_FOUT) != 0;
        parameters.push_back({.referent = type.indirections == 1 ? type.type : VARTYPE{VT_EMPTY},
                              .value = type.indirections == 0 ? type.type : VARTYPE{VT_EMPTY},
                              .isRead = (flags & PARAMFLAG_FIN) || !isWritten,
                              .isWritten = isWritten});
    }
    return parameters;
}

bool isVariable(const VARIANT& argument)
{
    return argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal;
}

/// A script host may keep a variable where a VARIANT is not aligned (a script's top-level variables, say), so what a
/// variable holds is copied out and in, never reached through its pointer. The copy is shallow.
VARIANT heldBy(const VARIANT& variable)
{
    VARIANT held;
    std::memcpy(&held, variable.byref, sizeof held);
    return held;
}

void putInto(const VARIANT& variable, const VARIANT& value)
{
    std::memcpy(variable.byref, &value, sizeof value);
}

/// The arguments of one call, with each script variable replaced by what its parameter needs.
class ScriptArguments
{
public:
    explicit ScriptArguments(const DISPPARAMS& given)
        : m_given(given), m_arguments(given.rgvarg, given.rgvarg + given.cArgs), m_standIns(given.cArgs)
    {}

    HRESULT bind(std::span<const Parameter> parameters, UINT* badArgument)
    {
        for (UINT slot = 0; slot < m_given.cArgs; ++slot) {
            const std::size_t position = positionOf(slot, parameters.size());
            if (position >= parameters.size())
                continue;
            if (!isVariable(m_arguments[slot])) {
                takeSignedAsUnsigned(m_arguments[slot], parameters[position]);
                continue;
            }
            if (const HRESULT result = bindVariable(slot, parameters[position]); FAILED(result)) {
                if (badArgument)
                    *badArgument = slot;
                return result;
            }
        }
        return S_OK;
    }

    DISPPARAMS get() { return {m_arguments.data(), m_given.rgdispidNamedArgs, m_given.cArgs, m_given.cNamedArgs}; }

    void storeResults() { store(m_writtenSlots); }

    /// A member that fails may still say something through an argument that it reads and writes (a search that finds
    /// nothing gives page 0); one that leaves it alone gives the script's own value back.
    void storeResultsOfFailure() { store(m_givenAndWrittenSlots); }

private:
    void store(const std::vector<UINT>& slots)
    {
        for (const UINT slot : slots) {
            VARIANT variable = heldBy(m_given.rgvarg[slot]);
            VariantClear(&variable);
            putInto(m_given.rgvarg[slot], m_standIns[slot].detach());
        }
    }

    /// A script has no unsigned numbers: its integer or long stands for the same 32 bits, so that a colour such as -1
    /// (none) or a system colour reaches an unsigned parameter. The argument is a shallow copy, and owns nothing.
    static void takeSignedAsUnsigned(VARIANT& argument, const Parameter& parameter)
    {
        if (parameter.value != VT_UI4)
            return;
        if (argument.vt == VT_I2)
            argument.ulVal = static_cast<ULONG>(static_cast<LONG>(argument.iVal));
        else if (argument.vt != VT_I4)
            return;
        argument.vt = VT_UI4;
    }

    /// The named arguments come first, then the others from the last to the first.
    std::size_t positionOf(UINT slot, std::size_t parameterCount) const
    {
        if (slot >= m_given.cNamedArgs)
            return m_given.cArgs - 1 - slot;
        const DISPID name = m_given.rgdispidNamedArgs[slot];
        return name == DISPID_PROPERTYPUT ? parameterCount - 1 : static_cast<std::size_t>(name);
    }

    HRESULT bindVariable(UINT slot, const Parameter& parameter)
    {
        VARIANT& argument = m_arguments[slot];
        switch (parameter.referent) {
        case VT_EMPTY:
            argument = heldBy(argument);
            takeSignedAsUnsigned(argument, parameter);
            return S_OK;
        case VT_VARIANT:
            // A member overwrites an out-argument without freeing what was there.
            if (!parameter.isRead) {
                argument.pvarVal = &m_standIns[slot];
                m_writtenSlots.push_back(slot);
            }
            return S_OK;
        case VT_RECORD:
        case VT_DECIMAL: return S_OK;
        default: return bindStandIn(slot, parameter);
        }
    }

    HRESULT bindStandIn(UINT slot, const Parameter& parameter)
    {
        VARIANT& argument = m_arguments[slot];
        Variant& standIn = m_standIns[slot];
        const VARIANT given = heldBy(argument);
        if (parameter.isRead && given.vt != VT_EMPTY) {
            standIn = Variant(given);
            RETURN_IF_FAILED(standIn.changeType(parameter.referent));
        }
        standIn.vt = parameter.referent;
        argument.vt = VT_BYREF | parameter.referent;
        argument.byref = &standIn.llVal;
        if (parameter.isWritten)
            m_writtenSlots.push_back(slot);
        if (parameter.isWritten && parameter.isRead && given.vt != VT_EMPTY)
            m_givenAndWrittenSlots.push_back(slot);
        return S_OK;
    }

    const DISPPARAMS& m_given;
    /// Shallow copies: they own nothing.
    std::vector<VARIANT> m_arguments;
    std::vector<Variant> m_standIns;
    std::vector<UINT> m_writtenSlots;
    /// The written slots whose stand-ins started with the script's value.
    std::vector<UINT> m_givenAndWrittenSlots;
};

/// The new value of a put: an object, given as it is or through a script's variable.
bool isObject(const VARIANT& value)
{
    const VARIANT held = isVariable(value) ? heldBy(value) : value;
    const VARTYPE type = held.vt & ~VT_BYREF;
    return type == VT_DISPATCH || type == VT_UNKNOWN;
}

} // namespace

DispatchType::DispatchType(ComPtr<ITypeInfo> info) : m_info(std::move(info))
{
    if (!m_info)
        return;
    ComPtr<ITypeInfo> level = m_info;
    while (level && TypeAttributes(*level)->guid != __uuidof(IDispatch)) {
        const bool isDispatchView = TypeAttributes(*level)->typekind == TKIND_DISPATCH;
        if (!isDispatchView)
            readSignatures(*level);
        level = implementedType(*level, isDispatchView ? vtableView : 0);
    }
}

void DispatchType::readSignatures(ITypeInfo& vtableInfo)
{
    const WORD count = TypeAttributes(vtableInfo)->cFuncs;
    for (UINT index = 0; index < count; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(vtableInfo.GetFuncDesc(index, &function)))
            throw std::bad_alloc();
        const ScopeExit release([&] { vtableInfo.ReleaseFuncDesc(function); });
        m_signatures.emplace(function->memid, Signature{function->invkind, readParameters(vtableInfo, *function)});
    }
}

const DispatchType::Signature* DispatchType::findSignature(DISPID member, WORD flags) const
{
    // The INVOKE_ kinds and the DISPATCH_ flags are the same bits.
    const auto [first, last] = m_signatures.equal_range(member);
    const auto found = std::find_if(first, last, [&](const auto& entry) { return entry.second.kind & flags; });
    return found == last ? nullptr : &found->second;
}

HRESULT DispatchType::getTypeInfoCount(UINT* count) const
{
    if (!count)
        return E_POINTER;
    *count = m_info ? 1 : 0;
    return S_OK;
}

HRESULT DispatchType::getTypeInfo(UINT index, ITypeInfo** info) const
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (!m_info)
        return TYPE_E_ELEMENTNOTFOUND;
    return index == 0 ? m_info.copyTo(info) : DISP_E_BADINDEX;
}

HRESULT DispatchType::getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
{
    if (!m_info)
        return E_FAIL;
    return names && ids && count > 0 ? m_info->GetIDsOfNames(names, count, ids) : E_INVALIDARG;
}

HRESULT DispatchType::invoke(IDispatch* instance, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                             EXCEPINFO* exception, UINT* badArgument) const
{
    if (!m_info)
        return E_FAIL;
    if (!arguments || arguments->cNamedArgs > arguments->cArgs)
        return E_INVALIDARG;

    // Or a member that fails without a message would be reported with an earlier call's.
    SetErrorInfo(0, nullptr);

    // A script writes Set for a property that takes an object; a member that is only put takes it as its value.
    if ((flags & DISPATCH_PROPERTYPUTREF) && !findSignature(member, DISPATCH_PROPERTYPUTREF) &&
        findSignature(member, DISPATCH_PROPERTYPUT) && arguments->cArgs > 0 && isObject(arguments->rgvarg[0]))
        flags = static_cast<WORD>((flags & ~DISPATCH_PROPERTYPUTREF) | DISPATCH_PROPERTYPUT);

    const Signature* signature = arguments->cArgs > 0 ? findSignature(member, flags) : nullptr;
    HRESULT outcome = S_OK;
    if (!signature) {
        outcome = m_info->Invoke(instance, member, flags, arguments, result, exception, badArgument);
    } else {
        ScriptArguments script(*arguments);
        RETURN_IF_FAILED(script.bind(signature->parameters, badArgument));
        DISPPARAMS bound = script.get();
        outcome = m_info->Invoke(instance, member, flags, &bound, result, exception, badArgument);
        if (SUCCEEDED(outcome))
            script.storeResults();
        else
            script.storeResultsOfFailure();
    }
    // Script hosts take no unsigned 32-bit values (a colour): they get the same bits as a long.
    if (SUCCEEDED(outcome) && result && result->vt == VT_UI4)
        result->vt = VT_I4;
    return outcome;
}

} // namespace zentyr
