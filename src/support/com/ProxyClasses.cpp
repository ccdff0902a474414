#include "support/com/ProxyClasses.h"

#include "support/com/CSProxy.h"

#include <utility>

namespace zentyr {
namespace {

constinit std::span<const ProxyClass> installedClasses;

} // namespace

std::span<const ProxyClass> installProxyClasses(std::span<const ProxyClass> classes) noexcept
{
    return std::exchange(installedClasses, classes);
}

std::unique_ptr<CSProxy> createInstalledProxy(CSObjectWithProxy& target)
{
    for (const ProxyClass create : installedClasses) {
        if (std::unique_ptr<CSProxy> proxy = create(target))
            return proxy;
    }
    return nullptr;
}

} // namespace zentyr
