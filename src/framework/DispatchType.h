// DispatchType answers the late-bound calls of one dual interface through its type information.
//
// Scripts pass each variable as a reference to a variant, whatever the parameter's type. Two rules, applied here for
// every member, make them hosts like any other:
// - where the member takes a value, it is given the variable's value, never the reference;
// - where the member has a typed out-parameter, the variable receives what is stored there.
#pragma once

#include "framework/ComPtr.h"

#include <map>
#include <vector>

namespace zentyr {

class DispatchType
{
public:
    /// How a member takes one argument.
    struct Parameter
    {
        /// What the parameter points to; VT_EMPTY if it is a value.
        VARTYPE referent = VT_EMPTY;
        /// The value's type; VT_EMPTY if the parameter points to one.
        VARTYPE value = VT_EMPTY;
        bool isRead = true;
        bool isWritten = false;
    };

    /// Without type information, `getTypeInfo` answers TYPE_E_ELEMENTNOTFOUND and the calls E_FAIL.
    explicit DispatchType(ComPtr<ITypeInfo> info);

    HRESULT getTypeInfoCount(UINT* count) const;
    HRESULT getTypeInfo(UINT index, ITypeInfo** info) const;
    HRESULT getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;

    /// `instance` is the object's pointer of exactly the described interface.
    HRESULT invoke(IDispatch* instance, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                   EXCEPINFO* exception, UINT* badArgument) const;

private:
    struct Signature
    {
        INVOKEKIND kind;
        std::vector<Parameter> parameters;
    };

    void readSignatures(ITypeInfo& vtableInfo);
    const Signature* findSignature(DISPID member, WORD flags) const;

    ComPtr<ITypeInfo> m_info;
    std::multimap<DISPID, Signature> m_signatures;
};

} // namespace zentyr
