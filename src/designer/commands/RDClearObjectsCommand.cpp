#include "designer/commands/RDClearObjectsCommand.h"

#include "designer/commands/ObjectCommandMessages.h"
#include "designer/commands/RDClearObjectCommand.h"
#include "designer/commands/RDSubreportContentsCommand.h"
#include "document/RDReportDocument.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {
namespace {

std::unique_ptr<CSCommand> makeClear(RDReportDocument& document, const RDReportObject& object)
{
    if (object.isText())
        return std::make_unique<RDClearTextObjectCommand>(document, object, false);
    if (object.isSubreport())
        return std::make_unique<RDClearSubreportCommand>(document, object, false);
    if (object.isGrid())
        return std::make_unique<RDClearGridObjectCommand>(document, object, false);
    return std::make_unique<RDClearObjectCommand>(document, object, false);
}

} // namespace

RDClearObjectsCommand::RDClearObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects)
    : CSReverseUndoGroup(&document, ObjectCommandText::clearObjects),
      m_document(document),
      m_objects(std::move(objects))
{
    // Headings, charts and maps go before what they belong to; the first of the list is not looked at.
    for (std::size_t index = 1; index < m_objects.size(); ++index) {
        RDReportObject* object = m_objects[index];
        if (object->isFieldHeading() || object->isAnalysisObject()) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
            m_objects.insert(m_objects.begin(), object);
        }
    }
}

Status RDClearObjectsCommand::execute()
{
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    for (RDReportObject* object : objects) {
        std::unique_ptr<CSCommand> clear = makeClear(m_document, *object);
        Status status = clear->prepare();
        if (succeeded(status))
            status = clear->execute();
        if (failed(status)) {
            // The objects already cleared come back, so that a failure leaves the report as it was.
            ignoreStatus(undo());
            return status;
        }
        add(std::move(clear));
    }
    return Status::ok;
}

} // namespace zentyr
