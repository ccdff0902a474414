#include "document/DefinitionBeingRead.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "support/streams/CSArchive.h"

#include <utility>

namespace zentyr {
namespace {

/// The innermost read on this thread. A plain pointer, so that nothing is left to destroy when a thread ends.
thread_local DefinitionBeingRead* t_innermost = nullptr;

} // namespace

DefinitionBeingRead::DefinitionBeingRead(RDReportDefinition& definition)
    : m_definition(definition), m_outer(std::exchange(t_innermost, this))
{}

DefinitionBeingRead::~DefinitionBeingRead()
{
    t_innermost = m_outer;
}

RDReportDefinition* definitionOfArchive(const CSArchive& archive)
{
    const auto* document = archive.documentAs<RDReportDocument>();
    if (!document)
        return nullptr;
    if (RDReportDefinition* own = document->getReportDefinition())
        return own;
    for (const DefinitionBeingRead* read = t_innermost; read; read = read->m_outer) {
        if (read->m_definition.getReportDocument() == document)
            return &read->m_definition;
    }
    return nullptr;
}

} // namespace zentyr
