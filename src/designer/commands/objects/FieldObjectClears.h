// The field objects that show one field, each taken out by its own "Clear" before the field goes, so that the undo of
// the field's removal puts them back at their places once the field is there again. A command that removes a field
// that objects may show (a parameter, a running total) owns one.
//
//     RETURN_IF_ERROR(m_clears.clearShowing(document, field));
//     ...remove the field; on undo, give it back and then m_clears.undo()
#pragma once

#include "support/Status.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDClearObjectCommand;
class RDFieldDefinition;
class RDReportDocument;

class FieldObjectClears
{
public:
    FieldObjectClears();
    FieldObjectClears(const FieldObjectClears&) = delete;
    FieldObjectClears& operator=(const FieldObjectClears&) = delete;
    ~FieldObjectClears();

    /// Clears each field object of the document's report that shows `field`. One that fails brings back those that
    /// went before it, so that a failure leaves the report as it was.
    Status clearShowing(RDReportDocument& document, const RDFieldDefinition& field);
    /// Brings the objects back, the last cleared first.
    Status undo();
    Status redo();
    /// After a failure of the step that followed the clears: brings the objects back and forgets them.
    void takeBack();

private:
    std::vector<std::unique_ptr<RDClearObjectCommand>> m_clears;
};

} // namespace zentyr
