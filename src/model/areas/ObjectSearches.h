// The questions about their report objects that sections, areas and area pairs all answer. Objects are met from the top
// section to the bottom one, and within a section in drawing order; those inside grids are not met.
#pragma once

#include "support/Status.h"

#include <functional>
#include <string_view>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDReportObject;
struct SummaryKey;

class ObjectSearches
{
public:
    using ObjectTest = std::function<bool(RDReportObject&)>;

    // Each gives the first object that fits, or null.
    virtual RDReportObject* findObject(const ObjectTest& fits) const = 0;
    RDReportObject* findFieldObject(const RDFieldDefinition& field) const;
    RDReportObject* findSummaryFieldObject(const SummaryKey& key) const;
    /// Texts are compared exactly.
    RDReportObject* findTextObject(std::wstring_view text) const;

    bool anyObjectHasLink() const;
    bool anyObjectHasReportPartLink() const;

    /// Stops at the first failure, and gives it.
    Status forEachGridObject(const std::function<Status(RDReportObject&)>& operation) const;

    // Each appends to its list.
    void collectLines(std::vector<RDReportObject*>& lines) const;
    void collectBoxes(std::vector<RDReportObject*>& boxes) const;
    /// The fields that field objects show.
    void collectFieldDefinitions(std::vector<RDFieldDefinition*>& fields) const;

protected:
    ~ObjectSearches() = default;

private:
    void forEachObject(const std::function<void(RDReportObject&)>& visit) const;
};

} // namespace zentyr
