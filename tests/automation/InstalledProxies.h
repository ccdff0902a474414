// Installs the automation objects of the definition's objects for a test's life. A fixture holds it as its first
// member, so that the proxies are there before the other members ask for them.
#pragma once

#include "automation/proxies/ProxyTable.h"

namespace zentyr::test {

struct InstalledProxies
{
    InstalledProxies() { installAutomationProxies(); }
    ~InstalledProxies() { uninstallAutomationProxies(); }
    InstalledProxies(const InstalledProxies&) = delete;
    InstalledProxies& operator=(const InstalledProxies&) = delete;
};

} // namespace zentyr::test
