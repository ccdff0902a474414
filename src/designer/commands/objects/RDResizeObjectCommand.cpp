/*
 * Gives a report object a new rectangle and takes it back on undo, with the changes that such a
 * move brings along. The constructor settles the name and whether a heading follows; prepare saves
 * the old state and works out the final rectangle, the section heights and the guidelines; execute
 * and undo then work from those members, so prepare has to run first. The indent command serves
 * the resize as a sub-command, made when the new size leaves the indents no room. Where a
 * guideline follow command exists, it takes over the placing and the section growth is left out.
 */
#include "designer/commands/objects/RDResizeObjectCommand.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/sections/SectionGrowth.h"
#include "fields/RDFieldManager.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Prepare and apply both ask this before they touch the string format, so a field of another value
// type saves no indents and keeps its format as it is.
bool isParagraphValueType(const RDFieldObject& field)
{
    const ValueType type = field.getValueType();
    return type == ValueType::string || type == ValueType::persistentMemo;
}

/// A field object, or a text object, that lies in a grid rather than in its section.
bool liesInGrid(const RDReportObject& object)
{
    // One of the three is enough. Prepare then skips column folding and guideline following, and
    // reckons the section height from the grid.
    return object.isFieldInCrossTab() || object.getContainingObject() != nullptr || object.isInGridSectionHeading();
}

// Only the size decides. From {100, 100, 1540, 340} to {200, 100, 1640, 340} the size stays 1440
// by 240, so it is a move; with a right edge of 1700 it is a resize.
StringId nameFor(const RDReportObject& object, const TwipsRect& rect)
{
    return rect.size() == object.getRect().size() ? ObjectCommandText::moveObject : ObjectCommandText::resizeObject;
}

} // namespace

// RDParagraphIndentCommand

RDParagraphIndentCommand::RDParagraphIndentCommand(RDReportDocument& document, const RDReportObject& object,
                                                   Twips firstLine, Twips left, Twips right)
    : RDObjectCommand(document, StringId::none, object), m_indents{firstLine, left, right}
{}

Status RDParagraphIndentCommand::prepare()
{
    // The loop below appends, so a second prepare would otherwise leave the older entries in front
    // and shift each paragraph's indents.
    m_saved.clear();
    RDReportObject* object = getObject();
    if (auto* text = dynamic_cast<RDTextObject*>(object)) {
        const RDParagraphList* content = text->getContent();
        for (std::size_t index = 0; content && index < content->getParagraphCount(); ++index) {
            const std::optional<RDParagraphFormat> format = text->getParagraphFormat(index);
            // A paragraph without a format still takes an entry, of zeros, because apply pairs
            // entries with paragraphs by index.
            m_saved.push_back(format ? Indents{format->firstLineIndent, format->leftIndent, format->rightIndent}
                                     : Indents{});
        }
    } else if (auto* field = dynamic_cast<RDFieldObject*>(object); field && isParagraphValueType(*field)) {
        const RDStringFieldFormat& format = field->getFieldFormatOptions()->string();
        m_saved.push_back({format.firstLineIndent, format.leftIndent, format.rightIndent});
    }
    return Status::ok;
}

Status RDParagraphIndentCommand::execute()
{
    // One copy of the new indents for each saved entry: a text of three paragraphs gets three
    // equal triples. The minimum of one keeps the list from being empty, as apply reads the first
    // entry for a string field without a check.
    const std::vector<Indents> all(std::max<std::size_t>(m_saved.size(), 1), m_indents);
    return apply(all);
}

Status RDParagraphIndentCommand::undo()
{
    // A field that is no string kept no indents: there is nothing to give back.
    return m_saved.empty() ? Status::ok : apply(m_saved);
}

// Shared by execute and undo, which differ only in the list they pass. A field uses just the first
// entry; a text stops at the shorter of its paragraphs and the list, so surplus paragraphs stay
// untouched. An object that is neither, or is gone, gives ok.
Status RDParagraphIndentCommand::apply(std::span<const Indents> indents)
{
    RDReportObject* object = getObject();
    if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
        if (!isParagraphValueType(*field))
            return Status::ok;
        RDFieldFormat format(*field->getFieldFormatOptions());
        format.string().firstLineIndent = indents[0][0];
        format.string().leftIndent = indents[0][1];
        format.string().rightIndent = indents[0][2];
        // The format given takes copies of the field's formulas, at the end of the report's; the saved references count
        // places, so the copies go back to those of the formulas that they replace.
        RDFieldManager& fields = *getReport().getFieldManager();
        // The places have to be read before setFieldFormat, while the field still holds the
        // formulas that are about to be replaced.
        const std::vector<std::uint16_t> places = formattingFormulaPlaces(*field->getFieldFormatOptions(), fields);
        RETURN_IF_ERROR(field->setFieldFormat(format));
        FormulaPlaceRestore restore;
        // Asks the field for its format again: the formulas to move are those it holds now, not
        // those of the local copy.
        restore.add(*field->getFieldFormatOptions(), places, fields);
        restore.apply(fields);
        return Status::ok;
    }
    auto* text = dynamic_cast<RDTextObject*>(object);
    const RDParagraphList* content = text ? text->getContent() : nullptr;
    for (std::size_t index = 0; content && index < content->getParagraphCount() && index < indents.size(); ++index) {
        std::optional<RDParagraphFormat> format = text->getParagraphFormat(index);
        if (!format)
            continue;
        // The bit is added to the mask rather than assigned, so the bits that the paragraph's
        // format came with stay set.
        format->mask |= RDParagraphFormat::indentsBit;
        format->firstLineIndent = indents[index][0];
        format->leftIndent = indents[index][1];
        format->rightIndent = indents[index][2];
        text->setParagraphFormat(*format, index);
    }
    return Status::ok;
}

// RDResizeObjectCommand

RDResizeObjectCommand::RDResizeObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                             const ResizeRequest& request)
    : RDObjectCommand(document, nameFor(object, request.rect), object), m_request(request), m_newRect(request.rect)
{
    // Without an end section in the request the index stays at none, and prepare puts a drawing's
    // current end section in its place.
    if (request.endSection)
        m_newEndSectionIndex = static_cast<std::uint16_t>(indexOfSection(request.endSection));
    // The heading's own resize is made by this same constructor, so this return also ends the
    // recursion after one step.
    if (object.isFieldHeading())
        return;
    const RDFieldHeadingObject* heading = RDFieldHeadingObject::findHeadingOf(object);
    if (!heading || !heading->getSection())
        return;
    const TwipsRect headingRect = heading->getRect();
    const TwipsRect rect = object.getRect();
    // Both edges must match exactly. With the field at 1000 to 2440, a heading at 1000 to 2440
    // follows, while one at 1000 to 2400 stays. A field sent to 1200 to 3000 takes its heading to
    // the same edges; the heading's top and bottom do not change.
    if (headingRect.left == rect.left && headingRect.right == rect.right)
        m_headingFollow = std::make_unique<RDResizeObjectCommand>(
            document, *heading,
            ResizeRequest{.rect = {request.rect.left, headingRect.top, request.rect.right, headingRect.bottom}});
}

RDResizeObjectCommand::~RDResizeObjectCommand() = default;

Status RDResizeObjectCommand::prepare()
{
    if (m_headingFollow)
        ignoreStatus(m_headingFollow->prepare()); // A heading that cannot follow stays where it is.
    RDReportObject* object = getObject();
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();

    // Indents that leave no room in the new width go.
    if ((object->isField() || object->isText()) && m_newRect.size() != object->getSize()) {
        // The call works on a copy of the new size. If it comes back altered, the indents need
        // more room than there is, and all three are set to zero; the requested rectangle itself
        // is not widened.
        TwipsSize minimum = m_newRect.size();
        object->applyIndentMinimum(minimum);
        if (minimum != m_newRect.size()) {
            m_indentFit = std::make_unique<RDParagraphIndentCommand>(getReportDocument(), *object, 0, 0, 0);
            RETURN_IF_ERROR(m_indentFit->prepare());
        }
    }

    // The old state is read here, before execute changes anything, as undo relies on it.
    m_guidelines.before = attachedGuidelines(*object);
    m_oldRect = object->getRect();
    m_oldCropping = pictureCroppingOf(*object);
    // True for a plain vertical shift: an outer height equal to the one in the request, and a
    // different top. With both heights at 240 and the top going from 100 to 300 it holds; if the
    // outer height differs from the request's, it does not.
    const bool topMoves = object->getOuterRect().height() == m_request.oldOuterHeight && m_newRect.top != m_oldRect.top;
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        m_oldEndSectionIndex = static_cast<std::uint16_t>(indexOfSection(drawing->getEndSection()));
        m_oldEnd = drawing->getEndPoint();
        if (m_newEndSectionIndex == RDObjectLocator::none)
            m_newEndSectionIndex = m_oldEndSectionIndex;
    }

    if (!liesInGrid(*object)) {
        // Folding comes first, because the bordered rectangle, the follow command and the
        // guidelines below are all worked out from the folded one.
        if (!object->isDrawing())
            m_newRect = foldIntoFirstColumn(report, *section, m_newRect);
        const TwipsRect bordered = borderedRect(*object, m_newRect);
        if (m_request.followGuideline && !topMoves) {
            // A baseline of 0 in the request means the object's own, and an object that has none
            // passes the unset value.
            const Twips baseline =
                m_request.baseline != 0 ? m_request.baseline : object->getBaseline().value_or(unsetTwips);
            m_guidelineFollow = makeGuidelineFollowCommand(getReportDocument(), StringId::none, *section, *object,
                                                           {.targetRect = m_newRect,
                                                            .otherRect = bordered,
                                                            .targetBaseline = baseline,
                                                            .currentBaseline = m_request.oldBaseline,
                                                            .otherHeight = m_request.oldOuterHeight});
        }
        if (m_guidelineFollow)
            ignoreStatus(m_guidelineFollow->prepare());
        else
            RETURN_IF_ERROR(prepareSectionHeight(*object, bordered));
    } else {
        // The cell grows by what the object grows, below the grid that holds it.
        const RDReportObject* holder = object->getContainingObject();
        // With the holder's bottom at 500 and the object growing from 240 to 340, the section
        // needs 500 + 100 = 600.
        const Twips needed = (holder ? holder->getOuterRect().bottom : object->getOuterRect().bottom) +
                             (m_newRect.height() - m_oldRect.height());
        m_startSectionHeight = SectionGrowth::keep(report, *section, needed);
        // In a grid only the height follows the request; the width goes back to the old one,
        // measured from the new left edge.
        m_newRect.right = m_newRect.left + m_oldRect.width();
    }

    if (!m_guidelineFollow) {
        const Twips baseline =
            m_request.baseline != 0 ? m_request.baseline : object->getBaseline().value_or(unsetTwips);
        m_guidelines.after = guidelinesAtRect(report, *section, m_newRect, baseline);
    } else {
        m_guidelines.after = m_guidelines.before;
    }
    // A follow command needs the top not to count as moved, so this command and that one never
    // exist together.
    if (topMoves && m_request.followGuideline) {
        m_sectionNormalise = std::make_unique<RDGuidelineNormaliseCommand>(getReportDocument(), *section);
        ignoreStatus(m_sectionNormalise->prepare());
    }
    return Status::ok;
}

Status RDResizeObjectCommand::prepareSectionHeight(RDReportObject& object, const TwipsRect& bordered)
{
    RDReportDefinition& report = getReport();
    RDSection& section = *object.getSection();
    // A vertical line may end in another section, and asks its own for no room.
    Twips needed = 0;
    if (!object.isDrawing() || isHorizontalLine(object)) {
        needed = bordered.bottom;
    } else if (object.isBox()) {
        // A box taller than its two lines asks its own section for the top line only: with top
        // 100, bottom 500 and line width 20 that is 120. A box 30 high asks for its full bottom,
        // 130.
        const Twips width = object.getAdornment().lineWidth;
        needed = bordered.height() > 2 * width ? bordered.top + width : bordered.bottom;
        // The end point may not lie higher than the line is wide: with a width of 20, an end at 5
        // becomes 20, and the end section is kept high enough for it.
        if (m_request.end.y < width) {
            m_request.end.y = width;
            if (const RDSection* end = getSectionAt(m_newEndSectionIndex))
                m_endSectionHeight = SectionGrowth::keep(report, *end, width);
        }
    }
    m_startSectionHeight = SectionGrowth::keep(report, section, needed);
    return Status::ok;
}

Status RDResizeObjectCommand::execute()
{
    if (m_headingFollow)
        ignoreStatus(m_headingFollow->execute());
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    if (m_indentFit)
        RETURN_IF_ERROR(m_indentFit->execute());
    // Placed anew, a grid lays its headings out from their borders now, which need not be where they stood: undo puts
    // back the layout that it had.
    if (const auto* grid = object->asGrid())
        m_gridLayout.keepGrid(*grid);
    // The object leaves its old guidelines before it moves and joins the new ones after it is
    // placed.
    m_guidelines.leaveBefore(*object);

    RDReportDefinition& report = getReport();
    // The sections grow before the object is placed, so the room is there when it takes its new
    // rectangle.
    if (m_startSectionHeight)
        RETURN_IF_ERROR(m_startSectionHeight->grow(report));
    if (m_endSectionHeight)
        RETURN_IF_ERROR(m_endSectionHeight->grow(report));
    // The follow command places the object on its guideline itself.
    if (!m_guidelineFollow)
        RETURN_IF_ERROR(report.setObjectRect(*object, m_newRect, m_request.placeFlag));
    m_guidelines.joinAfter(*object, m_request.attachGuidelines && !m_guidelineFollow);
    // The end changes only when the request names an end section; otherwise the drawing keeps the
    // end that it has.
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object); drawing && m_request.endSection) {
        drawing->setEndSection(getSectionAt(m_newEndSectionIndex));
        drawing->setEndPoint(m_request.end);
    }
    Status status = m_guidelineFollow ? m_guidelineFollow->execute() : Status::ok;
    if (m_sectionNormalise)
        ignoreStatus(m_sectionNormalise->execute());
    return status;
}

Status RDResizeObjectCommand::undo()
{
    // The heading followed first, so it goes back last: each then finds the guidelines' objects in the order that it
    // left them.
    const Status status = undoObject();
    if (m_headingFollow)
        ignoreStatus(m_headingFollow->undo());
    return status;
}

Status RDResizeObjectCommand::undoObject()
{
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    if (m_indentFit)
        RETURN_IF_ERROR(m_indentFit->undo());
    // Normalising ran last in execute, after the follow command, so it is taken back before it.
    if (m_sectionNormalise)
        ignoreStatus(m_sectionNormalise->undo());
    Status status = m_guidelineFollow ? m_guidelineFollow->undo() : Status::ok;
    // The same condition as for the join in execute, so only attachments made there are dropped.
    if (m_request.attachGuidelines && !m_guidelineFollow)
        m_guidelines.leaveAfter(*object);

    RDReportDefinition& report = getReport();
    // From here each geometry step runs only if those before it succeeded; the guidelines and a
    // drawing's end are put back even after a failure.
    if (succeeded(status))
        status = report.setObjectRect(*object, m_oldRect, m_request.placeFlag);
    if (succeeded(status))
        restoreExactRect(report, *object, m_oldRect, m_request.placeFlag, m_oldCropping);
    // The section shrinks only once the object no longer needs the room.
    if (succeeded(status) && m_endSectionHeight)
        status = m_endSectionHeight->shrink(report);
    if (succeeded(status) && m_startSectionHeight)
        status = m_startSectionHeight->shrink(report);
    m_guidelines.joinBefore(*object);
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        drawing->setEndSection(getSectionAt(m_oldEndSectionIndex));
        drawing->setEndPoint(m_oldEnd);
    }
    // The grid's layout comes last, once the grid stands in its old rectangle again.
    if (auto* grid = object->asGrid(); grid && succeeded(status))
        m_gridLayout.putBackGrid(report, *grid);
    return status;
}

Status RDResizeObjectCommand::redo()
{
    // Execute runs the heading and the indents again.
    return execute();
}

// RDResizeNewObjectCommand

RDResizeNewObjectCommand::RDResizeNewObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                                   ResizeRequest request)
    : RDResizeObjectCommand(document, object, (request.placeFlag = false, request.followGuideline = false, request)),
      m_object(&object)
{}

Status RDResizeNewObjectCommand::prepare()
{
    // The exchange empties the pointer, so the locator is taken from the object just once and a
    // later prepare relies on the locator. The object has to live until the first prepare.
    if (m_object)
        relocate(*std::exchange(m_object, nullptr));
    return RDResizeObjectCommand::prepare();
}

} // namespace zentyr
