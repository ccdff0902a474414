/*
 * Answers each question by handing a test to findObject, the one method that a derived class must
 * supply. The test's result steers the walk: true ends it at that object, false goes on. Walks
 * that have to see everything go through forEachObject, whose test is false for each object.
 */
#include "model/areas/ObjectSearches.h"

#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/objects/text/RDTextObject.h"

namespace zentyr {

RDReportObject* ObjectSearches::findFieldObject(const RDFieldDefinition& field) const
{
    // Fields are compared by address, so a different definition with equal content does not fit.
    return findObject(
        [&](RDReportObject& object) { return object.isField() && object.getFieldDefinition() == &field; });
}

RDReportObject* ObjectSearches::findSummaryFieldObject(const SummaryKey& key) const
{
    return findObject([&](RDReportObject& object) {
        const auto* summary = objectCast<RDSummaryFieldDefinition>(object.getFieldDefinition());
        return summary && summary->isSummaryField() && summary->getKey().matches(key);
    });
}

RDReportObject* ObjectSearches::findTextObject(std::wstring_view text) const
{
    return findObject([&](RDReportObject& object) {
        const auto* textObject = objectCast<RDTextObject>(&object);
        return textObject && textObject->getText() == text;
    });
}

bool ObjectSearches::anyObjectHasLink() const
{
    return findObject(&RDReportObject::hasHyperlink) != nullptr;
}

bool ObjectSearches::anyObjectHasReportPartLink() const
{
    return findObject(&RDReportObject::hasValidReportPartLink) != nullptr;
}

Status ObjectSearches::forEachGridObject(const std::function<Status(RDReportObject&)>& operation) const
{
    Status status = Status::ok;
    // The test is true only for a grid whose operation failed, which ends the walk there. If the
    // second of three grids fails, the third is not visited and the second's status is returned;
    // without grids the result is ok.
    findObject([&](RDReportObject& object) { return object.isGrid() && !succeeded(status = operation(object)); });
    return status;
}

void ObjectSearches::collectLines(std::vector<RDReportObject*>& lines) const
{
    forEachObject([&](RDReportObject& object) {
        if (object.isLine())
            lines.push_back(&object);
    });
}

void ObjectSearches::collectBoxes(std::vector<RDReportObject*>& boxes) const
{
    forEachObject([&](RDReportObject& object) {
        if (object.isBox())
            boxes.push_back(&object);
    });
}

void ObjectSearches::collectFieldDefinitions(std::vector<RDFieldDefinition*>& fields) const
{
    forEachObject([&](RDReportObject& object) {
        // A field object may have no definition and is then passed over. A field shown by two
        // objects is appended twice.
        if (object.isField() && object.getFieldDefinition())
            fields.push_back(object.getFieldDefinition());
    });
}

void ObjectSearches::forEachObject(const std::function<void(RDReportObject&)>& visit) const
{
    findObject([&](RDReportObject& object) {
        visit(object);
        return false;
    });
}

} // namespace zentyr
