// ExportSectionTracker follows where a record export stands in the report's sections, for the module's section
// callbacks: the sections that the module has entered at the current record (a band's or area pair's whole list, or
// one section), the Format event that the pages raise for each, the shared variables that each subreport of a
// drilled-down view's section starts with there, and the record's position and group path. It also says whether the
// duplicate flags of values are worked out: only in the details, and not once the module is in another section
// before the details have ended.
//
// The export engine owns one over its record scope; the callback table calls it, and the engine's value answers ask
// it about duplicates. Entering is one level deep: a second beginSection or beginSections before endSection is
// refused.
//
//     ExportSectionTracker sections(scope);
//     RETURN_IF_CALLBACK_FAILED(sections.beginSection(record, true));
//     ... the module asks for the section's values ...
//     RETURN_IF_CALLBACK_FAILED(sections.endSection());
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportRecordScope.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "document/DocumentObserver.h"
#include "interfaces/ExportRecords.h"
#include "records/buffers/DSRecordBuffer.h"
#include "support/Status.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentyr {

class DSReportState;
class PFFormattingContext;
class RDReportObject;
class RDSection;

class ExportSectionTracker
{
public:
    explicit ExportSectionTracker(const ExportRecordScope& scope) : m_scope(scope) {}
    ExportSectionTracker(const ExportSectionTracker&) = delete;
    ExportSectionTracker& operator=(const ExportSectionTracker&) = delete;

    /// Enters every section of a band (modules below area pairs) or of an area pair; `evaluate` first evaluates
    /// their formulas and conditions at the current record.
    CallbackResult beginSections(const void* bandOrAreaPair, bool evaluate);
    /// Enters one section; in a drilled-down view it takes the shared variables of the section's subreports.
    CallbackResult beginSection(const SectionRecord* section, bool evaluate);
    /// Leaves what the last beginSection or beginSections entered.
    CallbackResult endSection();
    /// Evaluates the sections entered again at the current record.
    CallbackResult reevaluateSections();
    /// The current record's number, the group levels that change before and after it, and whether it is the last.
    CallbackResult getPosition(ExportPositionRecord* position) const;
    /// The number of the current record's group at each level down to `level`, within its parent, from 1.
    CallbackResult getGroupPath(std::int16_t level, ExportGroupPathRecord* path) const;

    /// Whether a value read now carries a duplicate flag: not while the module is in other sections than the
    /// details.
    bool marksDuplicates() const { return !m_outsideDetails; }
    /// Whether a host's handler has run in a Format event of this run, and may have changed a section or its objects
    /// for a record: then nothing worked out of them holds from one record to the next.
    bool formatHandlersRan() const { return m_formatHandlersRan; }
    /// The shared variables that `subreport` starts with in the section last entered; null when it takes none.
    FLFormulaVariableValues* subreportVariables(const RDReportObject& subreport) const;

private:
    /// Runs the section's print-time formulas, each after those it names, and evaluates its conditions.
    Status evaluateSection(RDSection& section) const;
    /// Tells the document's observers that `section` is being exported at the current record.
    void raiseFormatEvent(RDSection& section);
    /// What the document's observers together would do in the section's Format event, as they last answered.
    FormatSectionAnswer formatAnswerOf(const RDSection& section);
    /// The export is of a drilled-down view.
    bool exportsView() const;
    /// Takes, for each subreport of the section, the shared variables that it starts with there.
    Status keepSubreportVariables(PFFormattingContext& view, const SectionRecord& record, const RDSection& section);

    const ExportRecordScope& m_scope;
    bool m_formatHandlersRan = false;
    /// The sections that the open beginSection or beginSections entered: a band's or an area pair's list, which the
    /// job's model keeps until the job ends, or the one section.
    std::span<RDSection* const> m_entered;
    RDSection* m_enteredSection = nullptr;
    /// A beginSection or beginSections is open.
    bool m_inSections = false;
    /// Set while the module is in sections other than the details: no duplicate flag is worked out there.
    bool m_outsideDetails = false;
    bool m_detailsEnded = false;
    /// What the current record's buffer said of the field of an object.
    struct SectionField
    {
        RDFieldDefinition* field = nullptr;
        BlocksReading reading = BlocksReading::runsSomething;
        /// Reading the field may run something (a formula, a summary, a running total): the section reads it.
        bool runsSomething = true;
    };
    /// For each section evaluated: what the current record's buffer said of the field of each of its objects, for
    /// the records read through `source`.
    struct SectionFields
    {
        const RecordBufferSource* source = nullptr;
        std::vector<SectionField> fields;
        /// Every object of the section has been asked about for `source`: `running` then holds the places in
        /// `fields` of those whose reading runs something, which are all that a section's evaluation reads while
        /// no host's handler has changed an object.
        bool judged = false;
        std::vector<std::uint16_t> running;
        /// Whether the report state's print-time order gives the section formulas to compute, as it said at its
        /// revision: most sections have none, and finding the section's order is a search.
        const DSReportState* orderState = nullptr;
        std::uint64_t orderRevision = 0;
        bool computesFormulas = true;
    };
    /// What the section's evaluation knows of its fields, made at its first evaluation.
    SectionFields& sectionFieldsOf(const RDSection& section) const;
    mutable std::unordered_map<const RDSection*, SectionFields> m_sectionFields;
    /// The section evaluated last and its entry: the details are evaluated at every record.
    mutable const RDSection* m_lastSection = nullptr;
    mutable SectionFields* m_lastSectionFields = nullptr;
    /// For each section: what the observers answered of its Format event, while the revision stays as it was.
    struct FormatAnswer
    {
        std::uint64_t revision = 0;
        FormatSectionAnswer answer = FormatSectionAnswer::ask;
    };
    std::unordered_map<const RDSection*, FormatAnswer> m_formatAnswers;
    const RDSection* m_lastFormatSection = nullptr;
    FormatAnswer* m_lastFormatAnswer = nullptr;
    /// For each subreport of a view's section: the shared variables that it starts with, or null.
    std::unordered_map<const RDReportObject*, RefPtr<FLFormulaVariableValues>> m_subreportVariables;
};

} // namespace zentyr
