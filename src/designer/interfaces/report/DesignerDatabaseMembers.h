// The members of the report's designer interface for the report's database: its location, logons, aliases, links,
// verification, drivers and SQL query.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerDatabaseMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT setDatabaseLocation(UINT window, IDispatch* data);
    HRESULT LogOnServer();
    HRESULT LogOffServer();
    HRESULT setAliasName(UINT window);
    HRESULT doDatabaseVisualLink(UINT window);
    HRESULT addDatabase(UINT window, IDispatch* data);
    HRESULT verifyDatabase(UINT window, IDispatch* data);
    HRESULT showSQLQuery(UINT window);
    HRESULT canEnableLogOffServer(VARIANT_BOOL* can);
    HRESULT canDoDatabaseVisualLink(VARIANT_BOOL* can);
    HRESULT canDoDatabaseSetAliasName(VARIANT_BOOL* can);
    HRESULT canShowSQLQuery(VARIANT_BOOL* can);
    HRESULT ConvertDatabaseDriver();
    HRESULT addDataEnvironment(IDispatch* data, BSTR text);
    HRESULT isOLAPReport(VARIANT_BOOL* is);
};

} // namespace zentyr
