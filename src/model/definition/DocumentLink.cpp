// RDReportDefinition: what it asks and tells its document, on its own behalf and on that of its fields.
#include "model/RDReportDefinition.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportFormulaInterface.h"
#include "model/changes/FieldChanges.h"
#include "model/parameters/RDReportParametersRegistry.h"

namespace zentyr {

// Passes the definition's questions and notices on to the document in m_document, and answers with
// null, an empty list or an invalid value while there is none. Changes travel through
// announceChange, which tells the views first and then marks the document modified; both halves
// keep silent once m_isClosing is set. Parent and main definitions are found by going through the
// documents, since definitions hold no links to each other here.
ObjectDocument* RDReportDefinition::getDocument() const
{
    return m_document;
}

RDReportDefinition* RDReportDefinition::getParentDefinition() const
{
    const RDReportDocument* parent = m_document ? m_document->getParentDocument() : nullptr;
    return parent ? parent->getReportDefinition() : nullptr;
}

const RDReportDefinition& RDReportDefinition::getMainDefinition() const
{
    const RDReportDefinition* parent = getParentDefinition();
    // Climbs one parent at a time, so a subreport inside a subreport gets the outermost
    // definition; without a parent it is its own main definition.
    return parent ? parent->getMainDefinition() : *this;
}

std::vector<RDReportDefinition*> RDReportDefinition::getSubdocumentDefinitions() const
{
    std::vector<RDReportDefinition*> definitions;
    if (!m_document)
        return definitions;
    for (const RDReportDocument* subdocument : m_document->getSubreportDocuments()) {
        // A subdocument without a definition is left out, so the result can be shorter than the
        // document's list.
        if (RDReportDefinition* definition = subdocument->getReportDefinition())
            definitions.push_back(definition);
    }
    return definitions;
}

FLFormulaInterface* RDReportDefinition::getFormulaInterface() const
{
    return m_document ? m_document->getFormulaInterface() : nullptr;
}

void RDReportDefinition::updateViews(ViewHint hint, CSChangeData* change) const
{
    if (m_document && !m_isClosing)
        m_document->updateViews(hint, change);
}

void RDReportDefinition::setModified() const
{
    if (m_document && !m_isClosing)
        m_document->setModified(true);
}

void RDReportDefinition::announceChange(ViewHint hint, CSChangeData* change) const
{
    updateViews(hint, change);
    setModified();
}

void RDReportDefinition::reportError(Status status) const
{
    if (m_document && failed(status))
        m_document->reportStatus(status);
}

void RDReportDefinition::markDataStale() const
{
    if (m_document)
        m_document->savedData().discard();
}

void RDReportDefinition::getPrintDateAndTime(DayNumber& date, SecondOfDay& time) const
{
    date = m_document ? m_document->getPrintDate() : invalidDay;
    time = m_document ? m_document->getPrintTime() : invalidTime;
}

void RDReportDefinition::onFieldHint(FieldHint hint, RDFieldDefinition* field)
{
    const auto viewHint = static_cast<ViewHint>(hint);
    if (!field) {
        announceChange(viewHint);
    } else if (hint == FieldHint::fieldFirstUsed) {
        // The change lives on the stack and is valid only during updateViews. First and last use
        // reach the views without marking the document modified; only a hint without a field does
        // both.
        RDFieldFirstUseChange change(*field);
        updateViews(viewHint, &change);
    } else {
        RDFieldLastUseChange change(*field);
        updateViews(viewHint, &change);
    }
}

bool RDReportDefinition::hasDeferredObjects() const
{
    return m_document && !m_document->getReportParametersRegistry().entries().empty();
}

Status RDReportDefinition::refreshDeferredObjects()
{
    if (!m_document)
        return Status::ok;
    // The main document's saved data goes, even when this is a subreport, and goes before the
    // prompts: a prompt that fails ends the loop with the data already discarded.
    m_document->getMainDocument().savedData().discard();
    for (const auto& entry : m_document->getReportParametersRegistry().entries())
        RETURN_IF_ERROR(entry->promptForValues(false, false));
    return Status::ok;
}

} // namespace zentyr
