// What decides, at the window's record, whether and how a section prints, before the section formatter lays it out:
// the section's Format event, the options of the section and of its area with their condition formulas, whether it
// shows in this view, and the formulas computed while printing that its objects read. The page generator owns one;
// its page body, area runs and page areas ask it for each section they format.
#pragma once

#include "document/DocumentObserver.h"
#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <unordered_map>

namespace zentyr {

class DSDataSourceBase;
class DSRecordWindow;
class PFFormattingContext;
class RDArea;
class RDReportDocument;
class RDSection;
class RDSectionOptionsInstance;

class PFSectionConditions
{
public:
    PFSectionConditions(DSDataSourceBase& dataSource, PFFormattingContext& context)
        : m_dataSource(dataSource), m_context(context)
    {}

    /// The section's Format event, before its options are evaluated, unless the document has its events off. What a
    /// handler changed holds for this formatting only, and the layouts worked out before are worked out again.
    void raiseFormatEvent(RDSection& section, DSRecordWindow& window) const;
    Status evaluateOptions(const RDSection& section, DSRecordWindow& window,
                           RefPtr<const RDSectionOptionsInstance>& options) const;
    Status evaluateAreaOptions(const RDArea& area, DSRecordWindow& window,
                               RefPtr<const RDSectionOptionsInstance>& options) const;
    /// Whether the section prints with these options of its area and its own, in this view of the report.
    bool isPrintable(const RDSection& section, const RDSectionOptionsInstance& area,
                     const RDSectionOptionsInstance& options) const;
    /// The formulas that the section shows and that are computed while printing, at the window's record, before the
    /// section's objects read them. `ran` is set when the section has any.
    Status evaluatePrintTimeFormulas(const RDSection& section, DSRecordWindow& window, bool& ran) const;

private:
    /// What the document's observers together would do in the section's Format event, as they last answered.
    FormatSectionAnswer formatAnswerOf(const RDReportDocument& document, const RDSection& section) const;

    DSDataSourceBase& m_dataSource;
    PFFormattingContext& m_context;
    /// For each section: what the observers answered of its Format event, while the revision stays as it was.
    struct FormatAnswer
    {
        const RDReportDocument* document = nullptr;
        std::uint64_t revision = 0;
        FormatSectionAnswer answer = FormatSectionAnswer::ask;
    };
    mutable std::unordered_map<const RDSection*, FormatAnswer> m_formatAnswers;
    mutable const RDSection* m_lastFormatSection = nullptr;
    mutable FormatAnswer* m_lastFormatAnswer = nullptr;
};

} // namespace zentyr
