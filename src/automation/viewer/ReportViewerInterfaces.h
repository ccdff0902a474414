// The interfaces of a report that a viewer or a container holds besides IReport: the report-source requests, the
// viewer's services and the persistence of an embedded report. The report's automation object owns them and answers
// them from its QueryInterface; they share its identity and its references.
#pragma once

#include "automation/viewer/ReportPersistence.h"
#include "automation/viewer/ReportSourceRequests.h"
#include "automation/viewer/ReportViewerServices.h"

namespace zentyr {

class ReportViewerInterfaces
{
public:
    explicit ReportViewerInterfaces(CMReport& report) : m_requests(report), m_services(report), m_persistence(report) {}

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
    ReportSourceRequests m_requests;
    ReportViewerServices m_services;
    ReportPersistence m_persistence;
};

} // namespace zentyr
