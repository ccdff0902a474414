// A section's horizontal guidelines, and the moves that they bring about.
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDDrawingObject.h"

namespace zentyr {
namespace {

/// Baselines that are no further apart than this are one row; and a row needs more room than this.
constexpr Twips rowTolerance = 80;

/// No page is nearly as long. It keeps a damaged height from filling the memory with guidelines.
constexpr Twips lowestFilledPosition = 1000 * twipsPerInch;

Twips baselineOf(const RDReportObject& object, MovedObject moved = {})
{
    // An object that is being changed can be judged by the offset given in `moved` instead of its
    // own. With the default argument, or an unset offset, the object's own baseline counts.
    const bool isMoved = &object == moved.object && moved.baselineOffset != unsetTwips;
    return object.getPosition().y + (isMoved ? moved.baselineOffset : object.getBaselineOrHeight());
}

Twips middleOf(const RDReportObject* object)
{
    return object->getPosition().y + object->getHeight() / 2;
}

bool isOnHorizontalGuideline(const RDReportObject& object)
{
    return std::ranges::any_of(object.connections(), [](const RDConnection* connection) {
        // A connection may have no guideline, hence the test before the call.
        return connection->getGuideline() && connection->getGuideline()->isHorizontal();
    });
}

RDGuideline& ensureGuidelineAt(RDRulerDefinition& ruler, Twips position)
{
    // Reuses what is there, so that filling rows does not put two guidelines at one position.
    RDGuideline* existing = ruler.findGuidelineAt(position);
    return existing ? *existing : ruler.createGuideline(position);
}

/// Adds as many empty rows as fit between two others, and shares out the room that is left.
void fillGap(RDRulerDefinition& ruler, const RDGuideline& upper, const RDGuideline& lower)
{
    const Twips top = upper.getPosition() + upper.getLowerExtent();
    // The free room runs from the lower edge of the upper row to the upper edge of the lower one.
    // Capping the lower position limits how many rows a huge distance can bring.
    const Twips room = std::min(lower.getPosition(), lowestFilledPosition) - lower.getUpperExtent() - top;
    // With room 600 and a spacing of 240 this gives 2 rows, whose lower edges come at `top` + 300
    // and `top` + 600. If the room is less than one spacing, the loop does not run, so there is no
    // division by a zero count.
    const int rowCount = room / lower.getDefaultSpacing();
    for (int row = 1; row <= rowCount; ++row)
        ensureGuidelineAt(ruler, top + MulDiv(room, row, rowCount) - lower.getDefaultLowerExtent());
}

Twips defaultSpacingOf(RDRulerDefinition& ruler)
{
    // The spacing is asked of a guideline that belongs to the ruler, so one is made for the
    // question and taken out again. It goes through the ruler, as RDSection::deleteGuideline would
    // drop a ruler left empty and announce a change. Do not call this while going through the
    // list.
    const RDGuideline& sample = ruler.createGuideline();
    const Twips spacing = sample.getDefaultSpacing();
    ruler.deleteGuideline(sample);
    return spacing;
}

} // namespace

std::size_t RDSection::guidelineCount() const
{
    return m_ruler ? m_ruler->guidelines().size() : 0;
}

RDGuideline* RDSection::guidelineAt(std::size_t index) const
{
    return m_ruler ? m_ruler->guidelineAt(index) : nullptr;
}

std::size_t RDSection::indexOfGuideline(const RDGuideline& guideline) const
{
    const int index = m_ruler ? m_ruler->indexOfGuideline(&guideline) : -1;
    return index < 0 ? noIndex : index;
}

RDGuideline* RDSection::guidelineWithMostAttachments() const
{
    // Also covers a section without a ruler. An empty list would give max_element's end, which
    // must not be dereferenced.
    if (guidelineCount() == 0)
        return nullptr;
    const auto attachments = [](const auto& guideline) { return guideline->connections().size(); };
    // Of several with the same count, the first in the list is taken.
    return std::ranges::max_element(m_ruler->guidelines(), {}, attachments)->get();
}

RDVerticalRulerDefinition& RDSection::ensureRuler()
{
    if (!m_ruler)
        m_ruler = std::make_unique<RDVerticalRulerDefinition>(this);
    return *m_ruler;
}

void RDSection::announceGuidelines() const
{
    getReportDefinition()->announceChange(ViewHint::guidelines);
}

void RDSection::changeHeight(Twips height)
{
    // An unchanged height is not passed on to the report, so callers that changed guidelines as
    // well announce that themselves.
    if (height != getHeight())
        getReportDefinition()->setSectionHeight(*this, height);
}

// Single guidelines

RDGuideline& RDSection::addGuideline(int order)
{
    RDGuideline& guideline = ensureRuler().insertGuidelineAt(order);
    announceGuidelines();
    return guideline;
}

RDGuideline& RDSection::addGuidelineAt(Twips position, bool realign)
{
    RDGuideline& guideline = ensureRuler().appendGuideline(position, realign);
    announceGuidelines();
    return guideline;
}

void RDSection::moveGuideline(RDGuideline& guideline, Twips position)
{
    guideline.setPosition(position);
    announceGuidelines();
}

void RDSection::deleteGuideline(RDGuideline& guideline)
{
    // Ignores a guideline of another section. It also returns when there is no ruler, which makes
    // the use of m_ruler below valid.
    if (indexOfGuideline(guideline) == noIndex)
        return;
    m_ruler->deleteGuideline(guideline);
    if (guidelineCount() == 0)
        m_ruler.reset();
    announceGuidelines();
}

void RDSection::removeGuidelines(bool all)
{
    if (all && m_ruler) {
        m_ruler.reset();
        announceGuidelines();
    }
    if (!getSectionOptions().freeFormPlacement)
        return;
    // Backwards, because a deletion shifts the indexes behind it. The ruler goes with its last
    // guideline, which can happen only at index 0, when the loop is over.
    for (std::size_t index = guidelineCount(); index-- > 0;) {
        if (RDGuideline& guideline = *guidelineAt(index); !guideline.hasAttachedObjects())
            deleteGuideline(guideline);
    }
}

// Guidelines for all rows

void RDSection::createGuidelines(bool fillGaps, bool realign)
{
    m_ruler.reset();
    RDVerticalRulerDefinition& ruler = ensureRuler();

    std::vector<RDReportObject*> texts;
    for (const auto& object : m_objects) {
        if (standsOnBaseline(*object))
            texts.push_back(object.get());
    }
    // Passed by value: the rows use up their copy, and fillAroundText still gets the full list.
    createRowGuidelines(texts, fillGaps);
    if (fillGaps)
        fillAroundText(texts);

    // From the top down, since each is spaced from the one above.
    for (RDGuideline* line = ruler.getFirstGuideline(); realign && line; line = line->getNextGuideline())
        line->realign();
    // Without texts and without filling no guideline was made, and the empty ruler is dropped.
    if (guidelineCount() == 0)
        m_ruler.reset();
    announceGuidelines();
}

void RDSection::createRowGuidelines(std::vector<RDReportObject*> texts, bool fillGaps)
{
    const RDGuideline* previous = nullptr;
    while (!texts.empty()) {
        // The text with the highest middle starts a row at its baseline, and those with a baseline
        // at most 80 below it join. Baselines 300, 350 and 700 give a row at 300 with two texts,
        // then one at 700. The starting text belongs to its own row, so the list shrinks with each
        // pass.
        RDGuideline& row = ensureGuidelineAt(*m_ruler, baselineOf(*std::ranges::min(texts, {}, middleOf)));
        const auto isInRow = [&](const auto* text) { return baselineOf(*text) <= row.getPosition() + rowTolerance; };
        // The exchange hands the old list to the loop and leaves `texts` empty to collect the rest
        // for the next pass. Adding to the list being walked would invalidate the loop.
        for (RDReportObject* text : std::exchange(texts, {})) {
            if (isInRow(text))
                row.snapByBaseline(*text, false);
            else
                texts.push_back(text);
        }
        if (fillGaps && previous)
            fillGap(*m_ruler, *previous, row);
        previous = &row;
    }
}

void RDSection::fillAroundText(std::span<RDReportObject* const> texts)
{
    // Without texts `top` stays beyond `bottom`, so the loop above the text is skipped and filling
    // starts from 0.
    Twips top = lowestFilledPosition;
    Twips bottom = 0;
    for (const RDReportObject* text : texts) {
        top = std::min(top, text->getRect().top);
        bottom = std::max(bottom, text->getRect().bottom);
    }

    const Twips spacing = defaultSpacingOf(*m_ruler);
    // Stops short of the text: with spacing 240 and `top` 540, a row comes at 240, but not at 480,
    // which is within 80 of the text.
    for (Twips position = spacing; top < bottom && position + rowTolerance < top; position += spacing)
        ensureGuidelineAt(*m_ruler, position);
    const RDGuideline* last = m_ruler->getLastGuideline();
    addGuidelinesBelow(last ? last->getPosition() : bottom, false);
}

void RDSection::addGuidelinesBelow(Twips position, bool realign)
{
    const Twips end = std::min(getHeight(), lowestFilledPosition);
    const Twips spacing = defaultSpacingOf(ensureRuler());
    while (position < end - rowTolerance) {
        // The last step is cut off at the end. With height 1000, spacing 240 and a start at 600,
        // guidelines come at 840 and 1000.
        position = std::min(position + spacing, end);
        m_ruler->appendGuideline(position, realign);
    }
}

void RDSection::fillGuidelinesBelow(Twips position, bool realign)
{
    // Returns before addGuidelinesBelow, which would make a ruler even if no row fits.
    if (position >= getHeight() - rowTolerance)
        return;
    addGuidelinesBelow(position, realign);
    announceGuidelines();
}

// Making and taking away room

void RDSection::moveGuidelinesBelow(Twips y, Twips distance, MovedObject moved)
{
    if (!m_ruler)
        return;

    Twips height = getHeight();
    for (const auto& guideline : m_ruler->guidelines()) {
        // A guideline exactly at `y` stays where it is.
        if (guideline->getPosition() <= y)
            continue;
        guideline->setPosition(guideline->getPosition() + distance);
        // The height only grows here; a negative distance does not shrink the section.
        height = std::max(height, guideline->getPosition());
        guideline->pullAttachedObjects(moved);
    }
    changeHeight(height);
    announceGuidelines();
}

void RDSection::insertSpace(Twips y, Twips distance, bool byBaseline, bool attachedOnly, MovedObject moved)
{
    for (const auto& object : m_objects) {
        const bool isText = standsOnBaseline(*object);
        if (attachedOnly && !(isText && isOnHorizontalGuideline(*object)))
            continue;
        const Twips top = object->getPosition().y;
        // A text with top 400 and baseline 600 moves for `y` 500 if judged by baseline, but stays
        // if judged by top.
        if ((isText && byBaseline ? baselineOf(*object, moved) : top) <= y)
            continue;
        // A grid lays its rows, columns and cells out again from where it comes to stand; moved by its top alone it
        // would leave them behind.
        if (object->isGrid())
            object->setRect(object->getRect().movedBy({0, distance}));
        else
            object->setTop(top + distance);
    }

    // Measured after the objects have moved, so that the section grows to hold them.
    Twips height = std::max(getHeight(), getLowestObjectBottom());
    for (RDDrawingObject* object : m_endingDrawingObjects) {
        // Only the end point is shifted. With `attachedOnly` it stays, but still counts towards
        // the height.
        if (!attachedOnly && object->getEndPoint().y > y)
            object->setEndPoint(object->getEndPoint() + TwipsSize{0, distance});
        height = std::max(height, object->getEndPoint().y);
    }
    changeHeight(height);
}

std::vector<RemovedGuideline> RDSection::fitHeightToContent(bool keepGuidelines)
{
    std::vector<RemovedGuideline> removed;
    Twips bottom = getLowestObjectBottom();
    // Going backwards keeps each recorded index equal to the one in the full list: removing 2 and
    // then 0 records 2 and 0. Putting them back in reverse order of removal restores the list.
    for (std::size_t index = guidelineCount(); index-- > 0;) {
        const RDGuideline& guideline = *guidelineAt(index);
        if (guideline.getPosition() <= bottom)
            continue;
        if (keepGuidelines) {
            bottom = guideline.getPosition();
        } else {
            removed.push_back({index, guideline.getPosition()});
            // Taken from the ruler directly, since the section's own deleteGuideline would
            // announce each removal.
            m_ruler->deleteGuideline(guideline);
        }
    }
    if (guidelineCount() == 0)
        m_ruler.reset();

    Twips height = std::max(bottom, lineHeight);
    // A last guideline with attached objects keeps room for its lower extent, even where that goes
    // beyond the objects.
    if (const RDGuideline* last = m_ruler ? m_ruler->getLastGuideline() : nullptr; last && last->hasAttachedObjects())
        height = std::max(height, last->getPosition() + last->getLowerExtent());
    // changeHeight does nothing for an equal height, so the change to the guidelines is announced
    // here.
    if (height == getHeight())
        announceGuidelines();
    changeHeight(height);
    return removed;
}

} // namespace zentyr
