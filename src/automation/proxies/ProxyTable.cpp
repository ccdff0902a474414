/*
 * Gathers the proxy classes of areas, sections, report objects, fields, alerts and the database
 * definition into one constant table, and hands it to the proxy support code or withdraws it
 * again. The order of the rows matters: RDSubreportObjectProxy, for instance, stands above
 * RDReportObjectProxy, from which it derives, so a new proxy class belongs above its own base.
 */
#include "automation/proxies/ProxyTable.h"

#include "automation/chart/RDChartObjectProxy.h"
#include "automation/crosstab/RDCrossTabObjectProxy.h"
#include "automation/database/DBDatabaseDefinitionProxy.h"
#include "automation/fields/KindProxies.h"
#include "automation/fields/RDPromptingVarFieldDefinitionProxy.h"
#include "automation/fields/RDRunningTotalFieldDefinitionProxy.h"
#include "automation/fields/RDSummaryFieldDefinitionProxy.h"
#include "automation/objects/RDDrawingObjectProxy.h"
#include "automation/objects/RDFieldObjectProxy.h"
#include "automation/objects/RDPictureObjectProxies.h"
#include "automation/objects/RDTextObjectProxy.h"
#include "automation/objects/subreports/RDSubreportObjectProxy.h"
#include "automation/objects/alerts/AlertObjects.h"
#include "automation/objects/sorts/RDSortFieldProxy.h"
#include "automation/proxies/RDAreaProxy.h"
#include "automation/proxies/RDReportObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "support/com/ProxyClasses.h"

namespace zentyr {
namespace {

// Derived classes come before their bases.
constexpr ProxyClass automationProxies[] = {
    proxyClass<RDAreaProxy>,
    proxyClass<RDSectionProxy>,
    proxyClass<RDLineObjectProxy>,
    proxyClass<RDTextObjectProxy>,
    proxyClass<RDFieldObjectProxy>,
    proxyClass<RDBoxObjectProxy>,
    proxyClass<RDSubreportObjectProxy>,
    proxyClass<RDOleObjectProxy>,
    proxyClass<RDBlobFieldObjectProxy>,
    proxyClass<RDCrossTabObjectProxy>,
    proxyClass<RDChartObjectProxy>,
    proxyClass<RDReportObjectProxy>,
    proxyClass<DBDatabaseDefinitionProxy>,
    proxyClass<RDSortFieldProxy>,
    proxyClass<RDReportAlertProxy>,
    proxyClass<RDDatabaseFieldDefinitionProxy>,
    proxyClass<RDFormulaFieldDefinitionProxy>,
    proxyClass<RDSQLExpressionFieldDefinitionProxy>,
    proxyClass<RDGroupNameFieldDefinitionProxy>,
    proxyClass<RDSpecialVarFieldDefinitionProxy>,
    proxyClass<RDRunningTotalFieldDefinitionProxy>,
    proxyClass<RDPromptingVarFieldDefinitionProxy>,
    proxyClass<RDSummaryFieldDefinitionProxy>,
    proxyClass<RDFieldDefinitionProxy>,
};

} // namespace

// Passes the whole table in one call, so a class added to the array needs no further step here.
// The array has static storage and stays valid after this function returns.
void installAutomationProxies() noexcept
{
    installProxyClasses(automationProxies);
}

// Withdraws the classes by passing an empty list through the same call that installs them, rather
// than removing them row by row.
void uninstallAutomationProxies() noexcept
{
    installProxyClasses({});
}

} // namespace zentyr
