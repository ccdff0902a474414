// QueryBuilder is the automation object of the query builder. Its one method, "BuildCommand" (connection, text),
// reads from the data-access connection it is given where the connection leads, shows the query builder's window
// with the text, and answers with the SQL that the user confirms: S_OK and a text, or S_FALSE and nothing when the
// user cancels. Its description is the module's type library.
#pragma once

#include "framework/ComObject.h"

#include <oaidl.h>

namespace zentyr::querybuilder {

/// The class, its automation interface and its type library, as the type library names them.
inline constexpr CLSID queryBuilderClass = {
    0x12422f6f, 0xb457, 0x4323, {0x90, 0xd2, 0x07, 0x24, 0x38, 0xbe, 0x66, 0xff}};
inline constexpr IID queryBuilderCommands = {
    0x5ceac9f1, 0x447b, 0x4726, {0xa7, 0x86, 0xbc, 0xf7, 0x44, 0x6d, 0xe9, 0xc0}};
inline constexpr GUID queryBuilderLibrary = {
    0xaf361af6, 0x7f17, 0x4576, {0x95, 0x81, 0x42, 0x74, 0x5f, 0x26, 0x4b, 0x1d}};

/// The member that builds a command.
inline constexpr DISPID buildCommandMember = 1;

class QueryBuilder final : public ComObject<IDispatch>
{
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;
};

} // namespace zentyr::querybuilder
