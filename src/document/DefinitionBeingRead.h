// An older archive holds the report's definition as one object, which the document takes only once the whole of it
// is read; the fonts and paragraphs inside it reach their definition meanwhile through `definitionOfArchive`.
#pragma once

namespace zentyr {

class CSArchive;
class RDReportDefinition;

/// The definition of the document that the archive belongs to: the document's own, else the one being read into it
/// on this thread; null if neither.
RDReportDefinition* definitionOfArchive(const CSArchive& archive);

/// Makes a definition, whose document is set, the one being read into its document for as long as this lives.
class DefinitionBeingRead
{
public:
    explicit DefinitionBeingRead(RDReportDefinition& definition);
    ~DefinitionBeingRead();
    DefinitionBeingRead(const DefinitionBeingRead&) = delete;
    DefinitionBeingRead& operator=(const DefinitionBeingRead&) = delete;

private:
    friend RDReportDefinition* definitionOfArchive(const CSArchive& archive);

    RDReportDefinition& m_definition;
    /// The read that this one is nested in (a subreport's inside its parent's), which it hands back to.
    DefinitionBeingRead* m_outer;
};

} // namespace zentyr
