// Tells the document's views of objects that were inserted together with their headings, so that a view can select
// them all. It lives for one update call.
#pragma once

#include "support/changes/CSChangeData.h"

#include <vector>

namespace zentyr {

class RDReportDefinition;
class RDReportObject;

class RDObjectListChange final : public CSChangeData
{
    DECLARE_CLASS(RDObjectListChange, CSChangeData)

public:
    explicit RDObjectListChange(const RDReportDefinition& report) : m_report(report) {}

    void add(RDReportObject& object) { m_objects.push_back(&object); }
    const std::vector<RDReportObject*>& objects() const { return m_objects; }
    const RDReportDefinition& getReport() const { return m_report; }

private:
    const RDReportDefinition& m_report;
    std::vector<RDReportObject*> m_objects;
};

} // namespace zentyr
