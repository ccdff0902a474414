// RDReportDefinition: its alerts.
#include "model/RDReportDefinition.h"

#include "model/alerts/RDReportAlert.h"
#include "support/collections/Collections.h"

namespace zentyr {

// The name is the key. It is compared without regard to case and only with this report's own
// alerts, so "LOW" is refused beside "Low" although a subreport may have one too. After true the
// list owns the alert; after false it is still the caller's.
bool RDReportDefinition::addAlert(RDReportAlert& alert)
{
    if (findAlert(alert.getName()))
        return false;
    m_alerts.emplace_back(&alert);
    return true;
}

// Destroys the alert too: the pointer taken from the list is a temporary of this statement, so the
// reference is dead after true.
bool RDReportDefinition::removeAlert(RDReportAlert& alert)
{
    return static_cast<bool>(takeObject(m_alerts, &alert));
}

RDReportAlert* RDReportDefinition::findAlert(std::wstring_view name) const
{
    const auto found =
        std::ranges::find_if(m_alerts, [name](const auto& alert) { return equalsNoCase(alert->getName(), name); });
    return found != m_alerts.end() ? found->get() : nullptr;
}

std::size_t RDReportDefinition::getAlertCount(bool includeSubreports) const
{
    std::size_t count = m_alerts.size();
    if (includeSubreports) {
        for (const RDReportDefinition* subreport : getSubreportDefinitions())
            count += subreport->getAlertCount(true);
    }
    return count;
}

RDReportAlert* RDReportDefinition::getAlertAt(std::size_t index, bool includeSubreports) const
{
    if (index < m_alerts.size())
        return m_alerts[index].get();
    if (!includeSubreports)
        return nullptr;
    index -= m_alerts.size();
    for (const RDReportDefinition* subreport : getSubreportDefinitions()) {
        if (RDReportAlert* alert = subreport->getAlertAt(index, true))
            return alert;
        // Cannot wrap, because the lookup above fails only when index is past all alerts of that
        // subreport. With 2 alerts here and 3 in the first subreport, index 6 becomes 4 and then 1
        // in the second.
        index -= subreport->getAlertCount(true);
    }
    return nullptr;
}

void RDReportDefinition::sortAlerts()
{
    // By insertion, which keeps alerts of one level in their order.
    const auto levelOf = [](const auto& alert) { return alert->getEvaluationLevel(); };
    for (auto next = m_alerts.begin(); next != m_alerts.end(); ++next) {
        // The highest level goes first: levels 1, 3, 2 end as 3, 2, 1.
        const auto place = std::ranges::upper_bound(m_alerts.begin(), next, levelOf(*next), std::greater(), levelOf);
        std::rotate(place, next, next + 1);
    }
    for (RDReportDefinition* subreport : getSubreportDefinitions())
        subreport->sortAlerts();
}

} // namespace zentyr
