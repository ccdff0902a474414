#include "pages/generator/PFSectionConditions.h"

#include "document/DocumentObserver.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "pages/generator/PFFormattingContext.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/DSReportState.h"
#include "records/window/DSRecordWindow.h"

#include <algorithm>

namespace zentyr {

void PFSectionConditions::raiseFormatEvent(RDSection& section, DSRecordWindow& window) const
{
    RDReportDocument* document = m_context.getReportDocument();
    if (!document || document->areEventsSuppressed())
        return;
    // Whether anyone hears the section changes only with the observers and the handlers, which move the revision:
    // a section that nobody hears is only locked, as its event would leave it, without asking at each formatting.
    switch (formatAnswerOf(*document, section)) {
    case FormatSectionAnswer::nothing: return;
    case FormatSectionAnswer::lockOnly: section.formatWithoutHandlers(); return;
    case FormatSectionAnswer::ask: break;
    }
    // One reference is all the question holds, so that asking for each section takes no allocation.
    struct Question
    {
        RDSection& section;
        DSRecordWindow& window;
        bool handled = false;
    } question{section, window};
    document->askObservers([&question](DocumentObserver& observer) {
        question.handled = observer.onFormatSection(question.section, question.window) || question.handled;
        return false;
    });
    if (question.handled)
        m_context.getLayoutCache().clear();
}

FormatSectionAnswer PFSectionConditions::formatAnswerOf(const RDReportDocument& document,
                                                        const RDSection& section) const
{
    if (m_lastFormatSection != &section) {
        m_lastFormatAnswer = &m_formatAnswers[&section];
        m_lastFormatSection = &section;
    }
    FormatAnswer& known = *m_lastFormatAnswer;
    if (const std::uint64_t revision = formatHandlersRevision();
        known.revision != revision || known.document != &document) {
        auto answer = FormatSectionAnswer::nothing;
        document.askObservers([&](DocumentObserver& observer) {
            answer = std::max(answer, observer.answerForFormatSection(section));
            return answer == FormatSectionAnswer::ask;
        });
        known = {.document = &document, .revision = revision, .answer = answer};
    }
    return known.answer;
}

Status PFSectionConditions::evaluateOptions(const RDSection& section, DSRecordWindow& window,
                                            RefPtr<const RDSectionOptionsInstance>& options) const
{
    return section.getSectionOptions().evaluateConditions(&window, options);
}

Status PFSectionConditions::evaluateAreaOptions(const RDArea& area, DSRecordWindow& window,
                                                RefPtr<const RDSectionOptionsInstance>& options) const
{
    return area.getOptions().evaluateConditions(&window, options);
}

bool PFSectionConditions::isPrintable(const RDSection& section, const RDSectionOptionsInstance& area,
                                      const RDSectionOptionsInstance& options) const
{
    if (!area.visible || !options.visible)
        return false;
    // An area hidden for drill-down shows only in the view drilled down to its pair.
    const RDAreaPair* pair = section.getAreaPair();
    if ((!area.showArea || !options.showArea) && !(pair && m_context.isDrillDownLevel(*pair)))
        return false;
    // A drilled-down view shows the headers above its level only when the report asks for all of them.
    if (m_dataSource.getKind() == DSDataSourceKind::drillDown && section.getAreaPairKind() != AreaPairKind::page &&
        section.getLevel() < static_cast<int>(m_dataSource.getLevel())) {
        const DSRecordLayout* layout = m_dataSource.getRecordLayout();
        return layout && layout->getReportDefinition().getShowAllHeadersOnDrillDown();
    }
    return true;
}

Status PFSectionConditions::evaluatePrintTimeFormulas(const RDSection& section, DSRecordWindow& window, bool& ran) const
{
    const DSReportState* state = m_dataSource.getReportState();
    if (!state)
        return Status::ok;
    ran = ran || !state->getPrintTimeOrder(section).empty();
    return state->evaluatePrintTimeOrder(section, window);
}

} // namespace zentyr
