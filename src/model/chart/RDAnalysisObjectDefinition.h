// The data half of a chart or a map: the value-grid definition that says where the values come from, and a number
// that tells definitions apart in memory. Chart and map definitions derive from it and add their style.
//
// Copies of an object share one definition, which counts its holders and is deleted by the last release:
//
//     definition.addReference();           // a new holder
//     RDAnalysisObjectDefinition::release(definition);
//
// Ids come from a counter of the process that starts at 1; a definition read from a file keeps its stored id and
// moves the counter past it, so that ids stay unique among the definitions in memory.
#pragma once

#include "model/chart/RDValueGridDefinitionBase.h"

namespace zentyr {

class RDAnalysisObjectDefinition : public CSObject
{
    DECLARE_CLASS(RDAnalysisObjectDefinition, CSObject)

public:
    explicit RDAnalysisObjectDefinition(RDReportDefinition* report,
                                        std::unique_ptr<RDValueGridDefinitionBase> valueGrid = nullptr);
    ~RDAnalysisObjectDefinition() override;

    void addReference() { ++m_references; }
    /// Drops one reference, and deletes the definition with the last.
    static void release(RDAnalysisObjectDefinition* definition);
    std::uint16_t getReferenceCount() const { return m_references; }

    /// Deletes the one held, and gives the new one this definition's id.
    virtual void setValueGridDefinition(std::unique_ptr<RDValueGridDefinitionBase> valueGrid);
    RDValueGridDefinitionBase* getValueGridDefinition() const { return m_valueGrid.get(); }
    std::optional<ValueGridKind> getValueGridKind() const;
    bool isDetailKind() const { return getValueGridKind() == ValueGridKind::detail; }
    bool isCrossTabKind() const { return getValueGridKind() == ValueGridKind::crossTab; }
    bool isOlapKind() const { return getValueGridKind() == ValueGridKind::olap; }
    std::int16_t getLevel() const { return m_valueGrid ? m_valueGrid->getLevel() : 0; }
    std::uint16_t getId() const { return m_id; }
    /// Takes the id of the definition that it is made again for, as an undo of a deletion does.
    void restoreId(std::uint16_t id);
    RDReportDefinition* getReportDefinition() const { return m_report; }
    void setReportDefinition(RDReportDefinition* report);

    virtual Status resolveAfterLoad() { return m_valueGrid ? m_valueGrid->resolveAfterLoad() : Status::ok; }
    virtual bool canTotalWhileReading() const { return m_valueGrid && m_valueGrid->canTotalWhileReading(); }
    void collectFields(FieldCollector& collector) const;

    /// Records 284, the value grid's, and 285.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads those records for the report being read.
    Status readAnalysisRecords(CSRecordStream& stream, RDReportDefinition* report);
    /// The value grid's kind, then its own form.
    Status storeAnalysis(CSArchive& archive) const;
    Status loadAnalysis(CSArchive& archive);

    /// Where the counter of ids stands: the id that the next definition takes.
    static std::uint32_t nextId();
    /// Starts the ids at 1 again, so that a writer gives the same file whatever the process made before; refused
    /// (false) while any definition is in memory.
    static bool restartIds();

private:
    RDReportDefinition* m_report;
    std::uint16_t m_references = 0;
    std::unique_ptr<RDValueGridDefinitionBase> m_valueGrid;
    std::uint16_t m_id;
};

} // namespace zentyr
