/*
 * Picks the chart interface that a report's charts work through: the installed provider's answer
 * when a provider is set, else the shared DSChartInterface instance.
 */
#include "model/chart/ChartGraphs.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/chart/DSChartInterface.h"

#include <atomic>

namespace zentyr {
namespace {

std::atomic<ChartGraphs::Provider> installedProvider{nullptr};

} // namespace

ChartGraphs* ChartGraphs::of(const RDReportDefinition* report)
{
    if (!report)
        return nullptr;
    // Loaded once into a local, so that an install(nullptr) on another thread between the test and
    // the call cannot lead to a null call.
    if (const Provider provider = installedProvider.load())
        return provider(*report);
    return DSChartInterface::instance();
}

std::uint32_t ChartGraphs::takeChartId(const RDReportDefinition& report)
{
    RDReportDocument* document = report.getReportDocument();
    return document ? document->takeChartId() : 1;
}

void ChartGraphs::install(Provider provider)
{
    installedProvider.store(provider);
}

} // namespace zentyr
