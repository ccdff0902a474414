#include "document/AutomationSinks.h"

#include "framework/ComPtr.h"
#include "support/changes/CSChangeData.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

/// The hints whose change record a sink is given, as ranges of their numbers.
constexpr std::pair<std::int32_t, std::int32_t> hintsWithRecords[] = {
    {1000, 1004}, {1008, 1018}, {1020, 1022}, {1025, 1031}, {1033, 1035}, {1037, 1038}, {1040, 1040},
    {1042, 1043}, {1045, 1046}, {1049, 1049}, {1054, 1054}, {1056, 1068}, {2000, 2005},
};

} // namespace

bool AutomationSinks::passesRecord(ViewHint hint)
{
    const auto number = static_cast<std::int32_t>(hint);
    return std::ranges::any_of(hintsWithRecords,
                               [&](const auto& range) { return number >= range.first && number <= range.second; });
}

void AutomationSinks::notify(ViewHint hint, CSChangeData* change) const
{
    if (m_notificationsOff || m_sinks.empty())
        return;
    const ComPtr<IUnknown> record = change && passesRecord(hint) ? change->getInterface<IUnknown>() : nullptr;
    // A sink may leave the list as it is told: the walk goes over the list as it stood.
    const std::vector<AutomationSink*> sinks = m_sinks;
    for (AutomationSink* sink : sinks) {
        if (sink->onViewNotification(hint, record.get()) != 0)
            return;
    }
}

LONG AutomationSinks::askDesigners(LONG request, VARIANT& designers) const
{
    const std::vector<AutomationSink*> sinks = m_sinks;
    for (AutomationSink* sink : sinks) {
        if (const LONG answer = sink->onDesignerRequest(request, designers); answer != 0)
            return answer;
    }
    return 0;
}

} // namespace zentyr
