// Which proxy class stands for which definition class. The engine cannot name the proxies, which live above it, so the
// module installs a table of them at start-up:
//
//     constexpr ProxyClass classes[] = {proxyClass<RDTextObjectProxy>, proxyClass<RDReportObjectProxy>};
#pragma once

#include <memory>
#include <span>

namespace zentyr {

class CSObjectWithProxy;
class CSProxy;

/// Makes the proxy for an object; null if the object is not of the class that it serves.
using ProxyClass = std::unique_ptr<CSProxy> (*)(CSObjectWithProxy& target);

/// The row of a proxy class, which names the class that it serves as its `Target`.
template <class ProxyType>
std::unique_ptr<CSProxy> proxyClass(CSObjectWithProxy& target)
{
    auto* served = dynamic_cast<typename ProxyType::Target*>(&target);
    return served ? std::make_unique<ProxyType>(*served) : nullptr;
}

/// The first row that serves an object wins, so derived classes come first. The table stays the caller's. Gives the one
/// installed before.
std::span<const ProxyClass> installProxyClasses(std::span<const ProxyClass> classes) noexcept;

/// Null if no installed class serves the object.
std::unique_ptr<CSProxy> createInstalledProxy(CSObjectWithProxy& target);

} // namespace zentyr
