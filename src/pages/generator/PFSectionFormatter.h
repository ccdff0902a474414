// Lays out one instance of a section on a page: decides whether the rest of the section fits in the room left, and
// whether it is printed now, split at the bottom of the page or moved whole to the next page; formats the section's
// objects for the current record, moves to the next page those that do not fit, cuts those that cross the bottom,
// sizes the instance and applies "suppress if blank". Where the section continues is written into the start state of
// the next page.
//
// A page generator makes one and uses it for every section of every page it formats:
//
//     RefPtr<PFFormattedSection> instance;
//     RETURN_IF_ERROR(formatter.formatSection({.section = &section, .window = &window, .resumeState = resume,
//                                              .nextState = next, .room = room, .options = options}, instance));
//     if (!instance) ... the section goes to the next page ...
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSDataSourceBase;
class DSRecordWindow;
class PFFormattedReportObject;
class PFFormattedSection;
class PFFormattingContext;
class PFPageStartState;
class PFReportObjectAndFormat;
class PFSectionLayout;
class RDSection;
class RDSectionOptionsInstance;
class RDReportFormulaInterface;

/// One section instance to lay out.
struct PFSectionRequest
{
    const RDSection* section = nullptr;
    DSRecordWindow* window = nullptr;
    /// The start state the page resumes from, or none.
    PFPageStartState* resumeState = nullptr;
    /// The candidate start state of the next page, or none.
    PFPageStartState* nextState = nullptr;
    /// Left edge and available height, twips.
    TwipsPoint room{};
    const RDSectionOptionsInstance* options = nullptr;
    bool counting = false;
    bool atTop = false;
    Twips horizontalOffset = 0;
    std::int32_t passThrough = 1;
    /// The page's printable width, by which a grid wider than it is cut into horizontal pieces; 0 when unknown.
    Twips printableWidth = 0;
};

class PFSectionFormatter final : public CSObject
{
    DECLARE_CLASS(PFSectionFormatter, CSObject)

public:
    /// Where the split threshold starts: a keep-together object this far below the top of a split section is split.
    static constexpr Twips initialSplitThreshold = 360;

    PFSectionFormatter(DSDataSourceBase* dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                       PFFormattingContext* context, void* outputContext);
    ~PFSectionFormatter() override;

    /// Gives an instance, or none when the section does not go on this page.
    Status formatSection(const PFSectionRequest& request, RefPtr<PFFormattedSection>& instance);

    bool getFormatOption() const { return m_formatOption; }
    void setFormatOption(bool on) { m_formatOption = on; }
    bool isCancelled() const { return m_cancelled; }
    bool hasForcedPageBreak() const { return m_forcedPageBreak; }
    void clearForcedPageBreak() { m_forcedPageBreak = false; }
    Twips getSplitThreshold() const { return m_splitThreshold; }

private:
    struct Work;

    /// The instance of the section, continued when the page resumes inside it.
    void beginInstance(Work& work) const;
    /// A suppressed instance when the section's objects show nothing, else none (the section moves on).
    Status formatIfBlank(const PFSectionRequest& request, Twips rest, RefPtr<PFFormattedSection>& instance);
    Status formatObjects(Work& work);
    /// Records in the instance, for each subreport of the section that shares variables with the report, the
    /// variables that it starts with.
    Status keepSubreportVariables(Work& work) const;
    void raiseSplitThreshold(Work& work);
    void fitObjects(Work& work);
    bool fitObject(Work& work, PFReportObjectAndFormat& pair, bool& crosses, bool& skipped);
    Status formatObject(Work& work, PFReportObjectAndFormat& pair, std::unique_ptr<PFFormattedReportObject>& object);
    void placeObject(Work& work, std::unique_ptr<PFFormattedReportObject> object);
    Status cutAtBottom(Work& work);
    void sizeInstance(Work& work);

    DSDataSourceBase* m_dataSource;
    const CSObject* m_owner;
    RDReportFormulaInterface* m_formulas;
    PFFormattingContext* m_context;
    void* m_outputContext;
    bool m_cancelled = false;
    Twips m_splitThreshold = initialSplitThreshold;
    bool m_formatOption = false;
    bool m_forcedPageBreak = false;
    /// The room of the lists of objects of the sections formatted before, for those that follow: one a section being
    /// formatted, as a section may hold another's formatting.
    std::vector<std::vector<PFReportObjectAndFormat*>> m_spareObjectLists;
};

} // namespace zentyr
