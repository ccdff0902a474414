/*
 * Lays out one section instance per call and reports through the instance it gives back: none,
 * together with an ok status, means the section goes to the next page. A call starts the instance,
 * compares the rest of the section with the room, picks the objects that stay on the page, formats
 * and places them one by one, cuts at the bottom and sizes the result. These steps share a Work
 * object, whose room height may be lowered on the way, so the steps after that see the smaller
 * room. Where the section goes on is written into the next page's start state, in heights measured
 * from the section's own top. The split threshold, the cancel flag and the forced page break
 * belong to the formatter and carry over from one section to the next.
 */
#include "pages/generator/PFSectionFormatter.h"

#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFLayoutCache.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "records/source/DSDataSourceBase.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

/// One section instance on its way.
struct PFSectionFormatter::Work
{
    // Takes an emptied list from the formatter's pool so that its capacity is used again. A Work
    // made while another is alive, as in formatIfBlank, gets a list of its own.
    Work(PFSectionFormatter& formatter, const PFSectionRequest& request, const RDSection& section)
        : request(request), section(section), m_spares(formatter.m_spareObjectLists)
    {
        if (!m_spares.empty()) {
            pairs = std::move(m_spares.back());
            m_spares.pop_back();
        }
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    // Gives the list back on each way out, failures included. It is cleared first, so the next
    // section finds no pairs of this one in it.
    ~Work()
    {
        pairs.clear();
        m_spares.push_back(std::move(pairs));
    }

    const PFSectionRequest& request;
    const RDSection& section;
    // Set to null by the steps below when nothing of the section stays on this page or a step
    // fails; code after such a step must test it first.
    RefPtr<PFFormattedSection> instance;
    const PFSectionLayout* layout = nullptr;
    // A copy of the layout's list, pointing to the layout's own pairs. fitObjects erases from it,
    // which leaves the layout's list whole for the next instance.
    std::vector<PFReportObjectAndFormat*> pairs;
    /// How much of the section earlier pages printed.
    Twips printed = 0;
    /// The room's height; lowered when an object must move whole to the next page.
    Twips roomHeight = 0;
    // Set when the page resumes inside this section. Design positions then have to be reduced by
    // the printed height to become positions on this page.
    bool continuedHere = false;
    bool splitAtStart = false;
    bool allBlank = true;
    /// The grids formatted so far, when the section keeps objects at their design distance from a grid that grows.
    std::vector<const PFFormattedReportObject*> grids;

    // May be null, as it is for the probe in formatIfBlank, so writes to the next page's state are
    // guarded.
    PFPageStartState* next() const { return request.nextState; }
    PFPageStartState* resume() const { return request.resumeState; }

private:
    std::vector<std::vector<PFReportObjectAndFormat*>>& m_spares;
};

namespace {

Status sectionFailure(Status status)
{
    return reportError(PageError::formattingSection, status);
}

/// A cross-tab or grid is as wide as its values make it and keeps together while its least height fits. A subreport is
/// neither: its border may stand out past the section's edge without widening the page.
bool isGridOrCrossTab(const RDReportObject& object)
{
    return object.kind().traits.sizedByValues;
}

/// Of the grids formatted so far, the one nearest to the left of `object` on the same line of the section (their design
/// rectangles share some height): `object` keeps its design distance from that grid's right edge as the grid grows.
const PFFormattedReportObject* previousGridOnLine(const std::vector<const PFFormattedReportObject*>& grids,
                                                  const RDReportObject& object)
{
    const TwipsRect own = object.getRect();
    const PFFormattedReportObject* nearest = nullptr;
    for (const PFFormattedReportObject* grid : grids) {
        const TwipsRect design = grid->getReportObject().getRect();
        const bool sameLine = design.top < own.bottom && own.top < design.bottom;
        // Both comparisons of height are strict, so rectangles that merely touch are not on one
        // line. With grids starting at 1000 and 4000 on its line, an object at 6000 gets the one
        // at 4000; of two with the same left edge the first formatted stays.
        if (sameLine && design.left < own.left && (!nearest || design.left > nearest->getReportObject().getRect().left))
            nearest = grid;
    }
    return nearest;
}

} // namespace

PFSectionFormatter::PFSectionFormatter(DSDataSourceBase* dataSource, const CSObject* owner,
                                       RDReportFormulaInterface* formulas, PFFormattingContext* context,
                                       void* outputContext)
    : m_dataSource(dataSource), m_owner(owner), m_formulas(formulas), m_context(context), m_outputContext(outputContext)
{}

PFSectionFormatter::~PFSectionFormatter() = default;

// The caller must set the section and the window, as both are used without a test for null.
Status PFSectionFormatter::formatSection(const PFSectionRequest& request, RefPtr<PFFormattedSection>& instance)
{
    instance = nullptr;
    const RDSection& section = *request.section;
    Work work(*this, request, section);
    // Has to come before the rest is computed, because it finds out how much was printed. A
    // section 3000 high with 1200 printed has a rest of 1800.
    beginInstance(work);
    const Twips rest = section.getHeight() - work.printed;
    work.roomHeight = request.room.y;
    const bool keepTogether = request.options && request.options->keepTogether;
    const bool underlay = request.options && request.options->underlaySection;
    const bool suppressIfBlank = request.options && request.options->suppressIfBlank;

    if (rest > work.roomHeight) {
        // A blank section that is suppressed needs no room.
        if (suppressIfBlank && section.getObjectCount() > 0) {
            // Gives an instance only when the section turns out blank. If something shows, the
            // probe's result is dropped and the section is handled below like one without the
            // option.
            RETURN_IF_ERROR(formatIfBlank(request, rest, instance));
            if (instance)
                return Status::ok;
        }
        if (work.next())
            work.next()->setContinuedSection(&section);
        // At the top of a page moving on would win no room, so even a section to be kept together
        // is split there. A continued height of 0 tells beginInstance on the next page to start
        // the section from its beginning.
        if ((keepTogether || underlay) && !request.atTop) {
            if (work.next())
                work.next()->setContinuedHeight(0);
            return Status::ok;
        }
        work.instance->setSplit(true);
        work.splitAtStart = true;
        work.instance->setHeight(0);
        // Counted from the section's top, not the page's: with 1200 printed before and room for
        // 1000 here, the next page continues at 2200. Later steps overwrite it when the break
        // moves up.
        if (work.next())
            work.next()->setContinuedHeight(work.roomHeight + work.printed);
    }

    if (const Status status = m_context->getLayoutCache().getSectionLayout(section, work.layout); failed(status))
        return sectionFailure(status);
    // When counting pages, a section that fits, cannot be suppressed and has a layout of fixed
    // size only needs its height; the instance then holds no objects.
    if (request.counting && !work.instance->isSplit() && !suppressIfBlank && !work.layout->needsFullFormatting()) {
        work.instance->setHeight(rest);
        instance = work.instance;
        return Status::ok;
    }
    // Failures come back already reported by formatObjects, so they are passed on as they are.
    if (const Status status = formatObjects(work); failed(status))
        return status;
    if (!work.instance)
        return Status::ok;
    instance = work.instance;
    return Status::ok;
}

void PFSectionFormatter::beginInstance(Work& work) const
{
    const PFSectionRequest& request = work.request;
    work.instance = makeRef<PFFormattedSection>(&work.section, request.window, request.nextState, false);
    work.instance->reserveObjects(work.section.getObjectCount());
    work.instance->setOwnXOffset(request.horizontalOffset);
    // The state must name this very section and a height above 0. With height 0 the section was
    // moved whole, and it begins here as a new one.
    if (request.resumeState && request.resumeState->getContinuedSection() == &work.section &&
        request.resumeState->getContinuedHeight() > 0) {
        work.printed = request.resumeState->getContinuedHeight();
        work.continuedHere = true;
        work.instance->setContinuedFromPreviousPage(true, work.printed);
    }
    work.instance->setFormat(request.options);
    work.instance->setWidth(work.section.getWidth());
    work.instance->setHeight(work.section.getHeight() - work.printed);
}

Status PFSectionFormatter::formatIfBlank(const PFSectionRequest& request, Twips rest,
                                         RefPtr<PFFormattedSection>& instance)
{
    // Whether the objects show nothing is known only once they are formatted (a visible field may have an empty
    // value): format them as if the rest of the section had room, for no next page.
    PFSectionRequest probe = request;
    // Without a next state the probe cannot leave a continuation behind for a section that may yet
    // be moved or split.
    probe.nextState = nullptr;
    probe.room.y = rest;
    Work work(*this, probe, *request.section);
    beginInstance(work);
    work.roomHeight = rest;
    if (const Status status = m_context->getLayoutCache().getSectionLayout(*request.section, work.layout);
        failed(status))
        return sectionFailure(status);
    RETURN_IF_ERROR(formatObjects(work));
    // An instance that shows something is thrown away with the probe, and the caller formats the
    // section again in the real room.
    if (work.instance && work.instance->isSuppressed())
        instance = work.instance;
    return Status::ok;
}

Status PFSectionFormatter::formatObjects(Work& work)
{
    const PFSectionRequest& request = work.request;
    const std::vector<PFReportObjectAndFormat*>& pairs = work.layout->getPairs(request.counting);
    work.pairs.assign(pairs.begin(), pairs.end());
    // Formats are evaluated for the whole list first, because the threshold and the fitting below
    // read "keep together" from them. The split marks live in the layout's pairs and would
    // otherwise remain from an earlier instance.
    for (PFReportObjectAndFormat* pair : work.pairs) {
        pair->setSplitMarked(false);
        if (const Status status = pair->evaluateFormat(*request.window); failed(status))
            return sectionFailure(status);
    }
    raiseSplitThreshold(work);
    fitObjects(work);
    // Done before the first object is formatted, so that the variables are recorded as they stand
    // at the section's beginning.
    if (const Status status = keepSubreportVariables(work); failed(status)) {
        work.instance = nullptr;
        return sectionFailure(status);
    }

    const bool suppressIfBlank = request.options && request.options->suppressIfBlank;
    // A cancel stops the section only while it has no object yet. Once one was made the rest are
    // formatted too, so a cancel does not leave a section half filled.
    bool madeAny = false;
    for (std::size_t index = 0; index < work.pairs.size(); ++index) {
        if (m_cancelled && !madeAny)
            break;
        PFReportObjectAndFormat& pair = *work.pairs[index];
        std::unique_ptr<PFFormattedReportObject> object;
        if (const Status status =
                const_cast<RDReportObject&>(pair.getReportObject()).createFormattedObject(object, *request.window);
            failed(status)) {
            work.instance = nullptr;
            return sectionFailure(status);
        }
        madeAny = true;
        object->setFormat(pair.getFormat());
        if (const Status status = formatObject(work, pair, object); failed(status)) {
            work.instance = nullptr;
            return status;
        }
        if (object) {
            if (!object->isBlank())
                work.allBlank = false;
            placeObject(work, std::move(object));
        }
        // While counting, objects whose geometry cannot change, after the variable ones, change nothing.
        if (request.counting && index + 1 < work.pairs.size() &&
            !work.pairs[index + 1]->getPlacement().hasVariableGeometry() && !work.instance->isSplit() &&
            !work.splitAtStart && !(suppressIfBlank && work.allBlank)) {
            // Reached only when the section is not split and, if it may be suppressed, something
            // has already shown. Otherwise the loop must go on, since the cut and the blankness
            // depend on the objects still to come.
            sizeInstance(work);
            return Status::ok;
        }
    }

    if (work.instance->isSplit()) {
        if (const Status status = cutAtBottom(work); failed(status)) {
            work.instance = nullptr;
            return sectionFailure(status);
        }
        // The next state holds the last word on where the break fell. With 1200 printed and a
        // break moved up to 700 on this page it says 1900, which gives a height of 700 here.
        const Twips continued = work.next() ? work.next()->getContinuedHeight() : work.roomHeight + work.printed;
        work.instance->setHeight(continued - work.printed);
        // A state that answers "not supported" has nothing to carry, which is no failure of the
        // section.
        if (work.next())
            if (const Status status = work.next()->moveCarriedObjects(*work.instance);
                failed(status) && status != Status::notSupported)
                return sectionFailure(status);
    }
    if (work.instance->objects().empty()) {
        // Nothing was placed and no height is left, so the whole section goes to the next page. A
        // section designed with height 0 keeps its empty instance.
        if (work.instance->getHeight() == 0 && work.section.getHeight() > 0) {
            work.instance = nullptr;
            return Status::ok;
        }
    }
    sizeInstance(work);
    // The instance is tested again because sizeInstance may have taken it away. Hidden objects
    // count as blank, and so does a section whose objects were all dropped; a split section is not
    // suppressed.
    if (work.instance && suppressIfBlank && work.section.getObjectCount() > 0 && !work.instance->isSplit()) {
        const bool blank = std::all_of(work.instance->objects().begin(), work.instance->objects().end(),
                                       [](const auto& object) { return object->isBlank() || object->isHidden(); });
        work.instance->setSuppressed(blank);
    }
    return Status::ok;
}

Status PFSectionFormatter::keepSubreportVariables(Work& work) const
{
    // A subreport that shares variables with the report sees them as they stand where its section begins; the rest
    // of a section continued from the page before is still at its beginning.
    for (const PFSubreportVariablesEntry& entry : work.layout->subreportVariables()) {
        // Stays null when the section begins on this page. When it resumes, the values kept for
        // the subreport itself go before those kept for the section.
        const FLFormulaVariableValues* kept = nullptr;
        if (work.continuedHere && work.resume()) {
            kept = work.resume()->findVariables(entry.subreport);
            if (!kept)
                kept = work.resume()->findVariables(&work.section);
        }
        RefPtr<FLFormulaVariableValues> manager;
        RETURN_IF_ERROR(work.request.window->getFormulaVariableManager(entry.fields, manager, kept));
        work.instance->setFormulaVariables(entry.subreport, manager.get());
    }
    return Status::ok;
}

// The threshold decides at the top of a page whether a keep-together object is cut or moved.
// Elsewhere fitObject moves such an object whatever the threshold, so there is nothing to raise.
void PFSectionFormatter::raiseSplitThreshold(Work& work)
{
    if (!work.request.atTop)
        return;
    const Twips half = work.roomHeight / 2;
    for (const PFReportObjectAndFormat* pair : work.pairs) {
        if (m_splitThreshold >= half)
            break;
        const PFObjectPlacement& placement = pair->getPlacement();
        const RDReportObjectFormatInstance* format = pair->getFormat();
        if (!format || !format->keepTogether)
            continue;
        const Twips top = placement.getTop() - work.printed;
        const Twips bottom = placement.getBottom() - work.printed;
        // An object that starts within the threshold and ends below the room has to be cut anyway;
        // raising the threshold lets its neighbours be cut with it. As its bottom lies below the
        // room, the result is half the room: with a room of 10000, 360 becomes 5000. It stays
        // raised for later sections.
        if (top >= 0 && top <= m_splitThreshold && bottom > work.roomHeight)
            m_splitThreshold = std::min(std::max(m_splitThreshold, bottom), half);
    }
}

// Repeats until a pass removes nothing, because moving one object up to the next page lowers the
// room for those already accepted. With room 5000, an object from 4000 to 4500 fits until a
// keep-together one from 3800 to 5600 lowers the room to 3800. Each repeat follows a removal, so
// the loop ends.
void PFSectionFormatter::fitObjects(Work& work)
{
    for (bool shrinking = true; shrinking;) {
        shrinking = false;
        // Walked from the end so that erasing a pair does not shift those still to be visited.
        for (std::size_t index = work.pairs.size(); index-- > 0;) {
            bool crosses = false;
            bool skipped = false;
            const bool fits = fitObject(work, *work.pairs[index], crosses, skipped);
            if (!fits) {
                work.pairs.erase(work.pairs.begin() + static_cast<std::ptrdiff_t>(index));
                shrinking = true;
            }
            // What an earlier page printed is left out, but leaves nothing for the next page.
            if ((!fits && !skipped) || crosses)
                work.instance->setSplit(true);
        }
    }
}

// Tells whether the object is to be formatted on this page. `crosses` can be set with either
// answer, `skipped` only with false.
bool PFSectionFormatter::fitObject(Work& work, PFReportObjectAndFormat& pair, bool& crosses, bool& skipped)
{
    crosses = false;
    skipped = false;
    const PFObjectPlacement& placement = pair.getPlacement();
    const PFPageStartState* resume = work.continuedHere ? work.resume() : nullptr;
    const bool hasState = resume && resume->getObjectState(pair.getReportObject());
    // Moves the break up to an object's top, for this page and in the next page's state alike; the
    // two must agree or part of the section would be lost or printed twice.
    auto breakAbove = [&](Twips top) {
        work.roomHeight = std::min(work.roomHeight, top);
        if (work.next()) {
            work.next()->setContinuedSection(&work.section);
            work.next()->setContinuedHeight(top + work.printed);
        }
    };
    if (work.roomHeight <= 0)
        return false;
    // Printed whole on an earlier page.
    if (placement.getBottom() <= work.printed && !hasState) {
        // An object that grew may still have something to print although its design rectangle ends
        // in the printed part. Its state in the resumed page keeps it from being skipped.
        skipped = true;
        return false;
    }
    const Twips top = placement.getTop() - work.printed;
    if (top > work.roomHeight)
        return false;
    if (top + placement.getHeight() <= work.roomHeight) {
        pair.setSplitMarked(false);
        return true;
    }
    crosses = true;
    const RDReportObjectFormatInstance* format = pair.getFormat();
    // A grid keeps together by its nature; a subreport only when its format says so, and else goes on over the page.
    const bool keepTogether = (format && format->keepTogether) || isGridOrCrossTab(pair.getReportObject());
    // Away from the top of the page the object moves whole. At the top it moves only if it starts
    // below the threshold and was not begun before: with a threshold of 360, one starting at 300
    // is cut, while one starting at 2000 moves and leaves a room of 2000. The top is raised to 0
    // for an object that began in the printed part.
    if (keepTogether && ((top > m_splitThreshold && !hasState) || !work.request.atTop)) {
        breakAbove(std::max(top, 0));
        return false;
    }
    pair.setSplitMarked(true);
    return true;
}

// Leaves `object` empty with an ok status when formatting decides that nothing is to be placed.
Status PFSectionFormatter::formatObject(Work& work, PFReportObjectAndFormat& pair,
                                        std::unique_ptr<PFFormattedReportObject>& object)
{
    const PFSectionRequest& request = work.request;
    const bool suppressIfBlank = request.options && request.options->suppressIfBlank;
    const PFObjectPlacement& placement = pair.getPlacement();
    const bool resumes = work.continuedHere && work.resume() && work.resume()->getObjectState(pair.getReportObject());
    if (const Status status = object->initFromReportObject(request.window); failed(status))
        return reportError(PageError::formattingObject, status);
    if (resumes)
        object->setContinuedFromPreviousPage(true);
    const RDReportObjectFormatInstance* format = pair.getFormat();
    if (request.counting) {
        const bool grows = format && format->canGrow;
        // An object that does not grow, split, resume or depend on its values keeps its design
        // geometry, which is all that counting needs.
        if (!grows && !pair.isSplitMarked() && !resumes && !pair.getReportObject().isGridLike() &&
            !placement.hasVariableGeometry())
            return Status::ok;
        if (!suppressIfBlank)
            object->setFormattedForCounting(true);
    }
    // The height is the work's room, which fitObjects may have lowered, not the one in the
    // request.
    PFFormatRequest formatRequest{.room = {request.room.x, work.roomHeight},
                                  .resumeState = work.resume(),
                                  .nextState = work.next(),
                                  .window = request.window,
                                  .outputContext = m_outputContext,
                                  .passThrough = request.passThrough,
                                  .owner = m_owner,
                                  .atTop = request.atTop,
                                  .formatOption = m_formatOption && !suppressIfBlank && !request.counting,
                                  .printableWidth = request.printableWidth};
    const bool keepsRelative = request.options && request.options->relativePositions;
    if (keepsRelative && isGridOrCrossTab(pair.getReportObject()))
        formatRequest.previousGrid = previousGridOnLine(work.grids, pair.getReportObject());
    bool dropped = false;
    const Status status = object->format(formatRequest, dropped);
    // Read before a dropped object is destroyed. The flag stays set until the caller clears it.
    if (succeeded(status) && object->asksForPageBreakAfter())
        m_forcedPageBreak = true;
    if (failed(status) || dropped) {
        object.reset();
        if (failed(status))
            return reportError(PageError::formattingObject, status);
    }
    if (m_dataSource)
        m_cancelled = m_dataSource->pollForCancel(false);
    return Status::ok;
}

void PFSectionFormatter::placeObject(Work& work, std::unique_ptr<PFFormattedReportObject> object)
{
    // Design positions count from the section's top: with 1200 printed, an object at 1500 goes to
    // 300. Resumed objects and containers keep the position they have.
    if (work.continuedHere && !object->isContinuedFromPreviousPage() && !object->isContainer())
        object->setY(object->getY() - work.printed);
    // Taken before ownership passes to the section, since the object is still needed below.
    PFFormattedReportObject* placed = object.get();
    if (work.request.options && work.request.options->relativePositions && isGridOrCrossTab(object->getReportObject()))
        work.grids.push_back(placed);
    const bool split = object->continuesOnNextPage();
    work.instance->addObject(std::move(object));
    // An object may turn out to continue only once formatted, so the section can become split here
    // although it seemed to fit.
    if (split && work.next()) {
        work.next()->setContinuedSection(&work.section);
        work.next()->setContinuedHeight(work.roomHeight + (work.continuedHere ? work.printed : 0));
        work.instance->setSplit(true);
    }
    if (!work.request.counting && placed->completesAfterPlacing())
        (void)placed->completeFormatting(m_outputContext);
    // Comes last so that it follows any completion above; sizeInstance takes the section's width
    // from this rectangle.
    placed->updateOuterRect();
}

// Works on the formatted sizes, which may be larger than the design sizes that fitObjects went by.
Status PFSectionFormatter::cutAtBottom(Work& work)
{
    PFFormattedSection& instance = *work.instance;
    // The next page must start a dropped object from its beginning, so its state goes too. That
    // has to happen first, while the object still exists.
    auto drop = [&](PFFormattedReportObject& object) {
        if (work.next())
            work.next()->removeObjectState(object.getReportObject());
        instance.removeObject(object);
    };
    if (work.roomHeight <= 0) {
        while (!instance.objects().empty())
            drop(*instance.objects().back());
        return Status::ok;
    }
    bool changed = false;
    // Starts over when the break moves up, as objects that had passed may now cross it. Each new
    // start follows a removal, so this ends.
    for (bool again = true; again;) {
        again = false;
        const auto& objects = instance.objects();
        for (std::size_t index = objects.size(); index-- > 0;) {
            PFFormattedReportObject& object = *objects[index];
            if (object.asksForPageBreakAfter())
                continue;
            // Borders count: with room 1000, an object at 900, 95 high, with a border of 10 below
            // reaches 1005 and crosses.
            const Twips top = object.getY() - object.topBorderExtent();
            const Twips bottom = object.getY() + object.getHeight() + object.bottomBorderExtent();
            if (bottom <= work.roomHeight)
                continue;
            if (top >= work.roomHeight) {
                drop(object);
                changed = true;
                continue;
            }
            // At the top of a page even an object that says it cannot split is asked to, because
            // moving it on would win no room.
            if ((object.canSplit() || work.request.atTop) && work.roomHeight > 0) {
                const Twips room = work.roomHeight;
                bool done = false;
                RETURN_IF_ERROR(object.split({.limit = {0, room},
                                              .resumeState = work.resume(),
                                              .nextState = work.next(),
                                              .atTop = work.request.atTop,
                                              .outputContext = m_outputContext},
                                             done));
                changed = true;
                if (done && room == work.roomHeight)
                    continue;
            }
            // The object cannot be cut, so the break rises to its top: one from 800 to 1100 turns
            // a room of 1000 into 800, and one from 700 to 900 that had fitted must then be looked
            // at again.
            work.roomHeight = top;
            drop(object);
            changed = true;
            again = true;
            break;
        }
    }
    // Written after the loop, when the room has its final height.
    if (changed && work.next()) {
        work.next()->setContinuedHeight(work.roomHeight + (work.continuedHere ? work.printed : 0));
        work.next()->setContinuedSection(&work.section);
        instance.setSplit(true);
    }
    return Status::ok;
}

void PFSectionFormatter::sizeInstance(Work& work)
{
    PFFormattedSection& instance = *work.instance;
    Twips width = instance.getWidth() - instance.getOwnXOffset();
    Twips height = 0;
    for (const auto& object : instance.objects()) {
        const TwipsRect outer = object->getOuterRect();
        // An object standing out past the section's right edge does not widen it, unless it is a
        // grid or cross-tab.
        if (outer.right <= work.section.getWidth() || isGridOrCrossTab(object->getReportObject()))
            width = std::max(width, outer.right);
        const Twips bottom = object->getY() + object->getHeight() + object->bottomBorderExtent();
        height = std::max(height, bottom);
    }
    // A section is never shorter than it is drawn: what its objects reach, or its own height.
    if (!instance.isSplit())
        height = std::max(height, work.section.getHeight() - work.printed);
    else
        height = std::max(height, instance.getHeight());
    // The room has the last word. With a rest of 1800, objects reaching 2100 and a room of 2000,
    // the height becomes 2000.
    height = std::min(height, work.roomHeight < 0 ? 0 : std::max(work.roomHeight, Twips{0}));
    instance.setWidth(width);
    instance.setHeight(height);
    // A new instance without height has printed nothing and moves on. One continued from the page
    // before is kept, as its beginning is already printed.
    if (height == 0 && !instance.isContinuedFromPreviousPage() && work.section.getHeight() > 0)
        work.instance = nullptr;
}

} // namespace zentyr
