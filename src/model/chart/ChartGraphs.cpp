#include "model/chart/ChartGraphs.h"

#include <atomic>

namespace zentyr {
namespace {

std::atomic<ChartGraphs::Provider> installedProvider{nullptr};

} // namespace

ChartGraphs* ChartGraphs::of(const RDReportDefinition* report)
{
    const Provider provider = installedProvider.load();
    return report && provider ? provider(*report) : nullptr;
}

void ChartGraphs::install(Provider provider)
{
    installedProvider.store(provider);
}

} // namespace zentyr
