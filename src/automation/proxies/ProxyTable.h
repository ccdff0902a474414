// Which automation object stands for which definition object. The module installs the table when it starts.
#pragma once

namespace zentyr {

/// Safe to call again; the table lives as long as the module.
void installAutomationProxies() noexcept;
void uninstallAutomationProxies() noexcept;

} // namespace zentyr
