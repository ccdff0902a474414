// What a logon sheet shows of a connection: one page of the properties that are not hidden, in their order, under a
// caption that names the kind of server. No driver of the engine asks to hear of the user's actions, so a request
// is answered with no updates.
#pragma once

#include "companions/queryengine/objects/Properties.h"

namespace zentyr::qe {

class Connection;

class LogonSource final : public ComObject<IQELogonSource>
{
public:
    explicit LogonSource(Connection& connection);

    HRESULT getProperties(IQEProperties** properties) override;
    HRESULT handleRequest(const VARIANT& handlerId, std::wstring_view message, IQEProperties* editable,
                          IQEProperties** updates) override;
    HRESULT getEditableProperties(IQEProperties** properties) override;

    /// The records of the sheet: the caption, then the page that holds copies of the properties.
    static ComPtr<Properties> describe(Connection& connection);

private:
    ComPtr<Connection> m_connection;
    ComPtr<Properties> m_properties;
};

} // namespace zentyr::qe
