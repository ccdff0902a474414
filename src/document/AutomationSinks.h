// The designer-side listeners of a report document: each is told of every view notification, with the change record
// where the hint carries one, and the report expert asks them for the designers of the host's project. The first that
// answers non-zero ends either walk. The list holds its listeners without owning them; nothing of the server adds one
// itself, a designer that listens adds itself and leaves before it goes.
//
//     document.automationSinks().add(listener);
//     ...
//     document.automationSinks().remove(listener);
#pragma once

#include "model/ViewHint.h"

#include <oaidl.h>

#include <vector>

namespace zentyr {

class CSChangeData;

class AutomationSink
{
public:
    virtual ~AutomationSink() = default;

    /// `change` is the record's IUnknown, or null. Non-zero ends the walk.
    virtual LONG onViewNotification(ViewHint hint, IUnknown* change) = 0;
    /// A request of the report expert about the designers list, which the sink may fill. Non-zero ends the walk.
    virtual LONG onDesignerRequest(LONG request, VARIANT& designers) = 0;
};

class AutomationSinks
{
public:
    /// The report expert's requests: fill in the designers, and the list has been settled.
    static constexpr LONG fillDesigners = 1;
    static constexpr LONG designersSettled = 2;

    void add(AutomationSink& sink) { m_sinks.push_back(&sink); }
    void remove(AutomationSink& sink) { std::erase(m_sinks, &sink); }

    /// While off, view notifications do not reach the sinks.
    bool areNotificationsOff() const { return m_notificationsOff; }
    void setNotificationsOff(bool off) { m_notificationsOff = off; }

    /// Tells the sinks in turn until one answers non-zero; the record goes along for the hints that carry one.
    void notify(ViewHint hint, CSChangeData* change) const;
    /// Asks the sinks in turn until one answers non-zero, and gives that answer; 0 when none does.
    LONG askDesigners(LONG request, VARIANT& designers) const;

    /// Whether a sink is given the change record of the hint.
    static bool passesRecord(ViewHint hint);

private:
    std::vector<AutomationSink*> m_sinks;
    bool m_notificationsOff = false;
};

} // namespace zentyr
