// NativeConnection is what a connection of the ADO driver gives an outside component as its data-access connection
// (IQEConnection::getNativeConnection): the data-access connection interface over the engine's connection, telling
// its provider, its connection text without secrets and whether it is open, by its members and by automation names
// (it has no type information).
// The engine reads the database itself, so the members that would open, run or change something fail, and say so.
#pragma once

#include "framework/ComObject.h"
#include "framework/WithoutTypeInformation.h"
#include "interfaces/QueryEngine.h"

#include <adoint.h>

namespace zentyr::qe {

class NativeConnection final : public WithoutTypeInformation<ComObject<_ADOConnection>>
{
public:
    explicit NativeConnection(IQEConnection& connection) : m_connection(&connection) {}

    IUnknown* findInterface(REFIID interfaceId) override;

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    HRESULT STDMETHODCALLTYPE get_Properties(ADOProperties** properties) override;
    HRESULT STDMETHODCALLTYPE get_ConnectionString(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE put_ConnectionString(BSTR text) override;
    HRESULT STDMETHODCALLTYPE get_CommandTimeout(LONG* seconds) override;
    HRESULT STDMETHODCALLTYPE put_CommandTimeout(LONG seconds) override;
    HRESULT STDMETHODCALLTYPE get_ConnectionTimeout(LONG* seconds) override;
    HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(LONG seconds) override;
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE Execute(BSTR text, VARIANT* affected, long options, _ADORecordset** rows) override;
    HRESULT STDMETHODCALLTYPE BeginTrans(long* level) override;
    HRESULT STDMETHODCALLTYPE CommitTrans() override;
    HRESULT STDMETHODCALLTYPE RollbackTrans() override;
    HRESULT STDMETHODCALLTYPE Open(BSTR text, BSTR user, BSTR password, long options) override;
    HRESULT STDMETHODCALLTYPE get_Errors(ADOErrors** errors) override;
    HRESULT STDMETHODCALLTYPE get_DefaultDatabase(BSTR* database) override;
    HRESULT STDMETHODCALLTYPE put_DefaultDatabase(BSTR database) override;
    HRESULT STDMETHODCALLTYPE get_IsolationLevel(IsolationLevelEnum* level) override;
    HRESULT STDMETHODCALLTYPE put_IsolationLevel(IsolationLevelEnum level) override;
    HRESULT STDMETHODCALLTYPE get_Attributes(long* attributes) override;
    HRESULT STDMETHODCALLTYPE put_Attributes(long attributes) override;
    HRESULT STDMETHODCALLTYPE get_CursorLocation(CursorLocationEnum* location) override;
    HRESULT STDMETHODCALLTYPE put_CursorLocation(CursorLocationEnum location) override;
    HRESULT STDMETHODCALLTYPE get_Mode(ConnectModeEnum* mode) override;
    HRESULT STDMETHODCALLTYPE put_Mode(ConnectModeEnum mode) override;
    HRESULT STDMETHODCALLTYPE get_Provider(BSTR* provider) override;
    HRESULT STDMETHODCALLTYPE put_Provider(BSTR provider) override;
    HRESULT STDMETHODCALLTYPE get_State(LONG* state) override;
    HRESULT STDMETHODCALLTYPE OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT schemaId,
                                         _ADORecordset** rows) override;
    HRESULT STDMETHODCALLTYPE Cancel() override;

private:
    ComPtr<IQEConnection> m_connection;
};

} // namespace zentyr::qe

// The system's header declares these interfaces without their ids.
__CRT_UUID_DECL(_ADO, 0x00000534, 0x0000, 0x0010, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4)
__CRT_UUID_DECL(Connection15, 0x00001515, 0x0000, 0x0010, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4)
__CRT_UUID_DECL(_ADOConnection, 0x00001550, 0x0000, 0x0010, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4)
