// The interfaces of a report that a viewer or a container holds besides IReport: the report-source requests, the
// viewer's services, the persistence of an embedded report and the point of the second event interface. The report's
// automation object owns them and answers them from its QueryInterface; they share its identity and its references.
#pragma once

#include "automation/report/CMReport.h"
#include "automation/viewer/ReportPersistence.h"
#include "automation/viewer/ReportSourceRequests.h"
#include "automation/viewer/ReportViewerServices.h"
#include "framework/ConnectionPoint.h"

namespace zentyr {

/// The report's second event interface, beside IReportEvent. A host may connect to it; the report raises no event
/// through it.
inline constexpr IID secondReportEventId = {
    0xAF376801, 0x6120, 0x4E28, {0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A}};

class ReportViewerInterfaces
{
public:
    explicit ReportViewerInterfaces(CMReport& report)
        : m_secondEvents(report.enableConnectionPoints(), secondReportEventId),
          m_requests(report),
          m_services(report),
          m_persistence(report)
    {}

    /// The interface with this id, or null. Adds no reference.
    IUnknown* findInterface(REFIID interfaceId)
    {
        if (IUnknown* found = m_requests.findInterface(interfaceId))
            return found;
        if (IUnknown* found = m_services.findInterface(interfaceId))
            return found;
        return m_persistence.findInterface(interfaceId);
    }

private:
    ConnectionPoint m_secondEvents;
    ReportSourceRequests m_requests;
    ReportViewerServices m_services;
    ReportPersistence m_persistence;
};

} // namespace zentyr
