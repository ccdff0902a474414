#include "pages/grid/PFFormattedOlapGridSectionHeadingObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/object/RDReportObjectFormat.h"
#include "grids/DSObjectInstanceKey.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType headingRecord(EpfTag tag)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion, LengthWidth::dword};
}

/// The text of the field's value at the window's record; empty when none comes back.
Status currentText(DSRecordWindow& window, RDFieldDefinition& field, std::wstring& text)
{
    text.clear();
    FieldValueRef value;
    RETURN_IF_ERROR(window.getCurrentValue(field, value));
    if (!value)
        return Status::ok;
    const void* bytes = nullptr;
    RETURN_IF_ERROR(value->getValue(bytes));
    text = formatValueForKey(value->getValueType(), bytes);
    return Status::ok;
}

/// Whether the report holds the grid of the window's group, as one saved with the data does.
bool isKeptWithTheData(RDOlapGridObject& grid, DSRecordWindow* window)
{
    const RDReportDefinition* report = grid.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    return window && document && document->savedData().olapGridManager().hasGrid(*window, grid);
}

} // namespace

// The label of one element

Status PFFormattedOlapHeadingTextObject::memberText(DSRecordWindow* window, std::wstring& text) const
{
    RDOlapGridQualifyDimCondition& condition = *m_element->getCondition();
    // A slice over level fields shows the first of their values that is not empty.
    if (const std::vector<RDFieldDefinition*> levels = condition.getLevelFields(); !levels.empty()) {
        text.clear();
        if (!window)
            return Status::ok;
        // The element holds the fields to read: the levels' own, or their long texts.
        std::vector<RDFieldDefinition*> fields;
        for (const FieldUse& use : m_element->getFields())
            fields.push_back(use.get());
        for (RDFieldDefinition* field : fields.empty() ? levels : fields) {
            if (!field)
                continue;
            RETURN_IF_ERROR(currentText(*window, *field, text));
            if (!text.empty())
                break;
        }
        return Status::ok;
    }
    // Else the label's own text, which a report parameter's value replaces.
    text = getTextObject().getText();
    const RDTextObject& label = getTextObject();
    if (const std::wstring& name = condition.getParameterName(); !name.empty() && window)
        if (const auto* fields = label.getFieldManager())
            if (RDFieldDefinition* parameter = fields->findPromptingVarField(name)) {
                std::wstring value;
                RETURN_IF_ERROR(currentText(*window, *parameter, value));
                if (!value.empty())
                    text = std::move(value);
            }
    // With the grid's captions of the cube, the member that slices the cube names itself.
    const RDOlapGridSectionHeadingObject* heading = m_owner ? &m_owner->getHeading() : nullptr;
    RDOlapGridObject* grid = heading ? heading->getGridObject() : nullptr;
    if (!grid || grid->olapDefinition().getMemberLabelKind() == 0)
        return Status::ok;
    ComPtr<IOlapDimension> dimension;
    condition.getEngineDimension(dimension);
    // A grid kept with the report's data draws without its cube, and its heading does not log on to it for a caption.
    if (!dimension && !grid->getDistinctDimension(0) && !isKeptWithTheData(*grid, window)) {
        RETURN_IF_ERROR(grid->openViewpoint());
        condition.getEngineDimension(dimension);
    }
    if (dimension) {
        ComPtr<IOlapMember> member;
        if (FAILED(dimension->getCurrentMember(member.put())) || !member)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(
            getMemberText(*member, getMemberDisplayKind(*dimension, heading->getMemberLabelKind() != 0), text));
    } else if (!condition.getParameterName().empty() && !condition.getParameterValue().empty()) {
        // Without the cube, the text of the parameter's member that the slice remembers.
        text = condition.getParameterValue();
    }
    // A parameter's member is remembered by its text, which the report keeps with the slice.
    if (!condition.getParameterName().empty())
        condition.setParameterValue(text);
    return Status::ok;
}

Status PFFormattedOlapHeadingTextObject::composeCaption(DSRecordWindow* window, bool withDimension)
{
    if (!m_element || !m_element->getCondition())
        return reportError(Status::notSupported);
    std::wstring member;
    RETURN_IF_ERROR(memberText(window, member));
    if (withDimension) {
        const RDOlapGridQualifyDimCondition& condition = *m_element->getCondition();
        std::wstring dimension = m_element->getDimensionCaption();
        if (dimension.empty())
            dimension = condition.getDimensionName();
        m_caption = dimension + L" = " + member;
    } else {
        m_caption = std::move(member);
    }
    m_composed = true;
    return Status::ok;
}

RDTextObject::Overrides PFFormattedOlapHeadingTextObject::formattingOverrides() const
{
    RDTextObject::Overrides overrides = PFFormattedTextObject::formattingOverrides();
    if (m_composed)
        overrides.text = m_caption;
    return overrides;
}

bool PFFormattedOlapHeadingTextObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int a,
                                                int b)
{
    // The paragraphs were built from the caption.
    if (!getSharedText().layout)
        return false;
    return PFFormattedTextObject::findText(text, position, forward, a, b);
}

// A row

Status PFFormattedOlapHeadingRow::format(const PFFormatRequest& request, const RDOlapGridSectionHeadingObject& heading,
                                         bool onlyContinuing)
{
    m_empty = false;
    m_continues = false;
    const bool withDimension = m_owner && m_owner->showsDimensionCaptions();
    Twips height = 0;
    for (RDTextObject* label : m_line->objects()) {
        const PFFormattedReportObjectState* own =
            request.resumeState ? request.resumeState->getObjectState(*label) : nullptr;
        // A row that a page cut goes on with the labels that were cut; the others printed whole.
        if (onlyContinuing && !own)
            continue;
        auto text = std::make_unique<PFFormattedOlapHeadingTextObject>(*label, m_owner->getSection());
        text->setOwner(m_owner);
        text->setDescriptor(heading.findElementByTextObject(*label));
        RETURN_IF_ERROR(text->initFromReportObject(request.window));
        if (own) {
            text->setContinuedFromPreviousPage(true);
            text->setPrintedHeight(own->getResumeOffset());
        }
        RETURN_IF_ERROR(text->composeCaption(request.window, withDimension));
        bool dropped = false;
        PFFormatRequest labelRequest = request;
        labelRequest.formatOption = false;
        RETURN_IF_ERROR(text->format(labelRequest, dropped));
        const Twips shift = m_owner->getX() - heading.getPosition().x;
        text->setOrigin({label->getPosition().x + shift, label->getTopBorderExtent() + m_y});
        text->updateOuterRect();
        // The label measured itself at its place in the design; where the row puts it decides whether the room cuts
        // it.
        text->setContinuesOnNextPage(text->getOuterRect().bottom > request.room.y);
        height = std::max(height, text->getOuterRect().height());
        m_continues = m_continues || request.room.y < height + m_y || text->continuesOnNextPage();
        m_elements.push_back(std::move(text));
    }
    m_height = height;
    m_empty = height == 0;
    return Status::ok;
}

// The heading

Twips PFFormattedOlapGridSectionHeadingObject::printedAbove(const PFFormatRequest& request,
                                                            const PFFormattedReportObject& object, Twips y)
{
    if (object.isContinuedFromPreviousPage() || !request.resumeState ||
        request.resumeState->getContinuedSection() != object.getReportObject().getSection())
        return 0;
    const Twips printed = request.resumeState->getContinuedHeight();
    return printed <= y ? printed : 0;
}

PFFormattedOlapGridSectionHeadingObject::PFFormattedOlapGridSectionHeadingObject(
    const RDOlapGridSectionHeadingObject& heading, PFFormattedSection* section)
    : PFFormattedReportObject(heading, section)
{}

PFFormattedOlapGridSectionHeadingObject::~PFFormattedOlapGridSectionHeadingObject() = default;

const RDOlapGridSectionHeadingObject& PFFormattedOlapGridSectionHeadingObject::getHeading() const
{
    return static_cast<const RDOlapGridSectionHeadingObject&>(getReportObject());
}

bool PFFormattedOlapGridSectionHeadingObject::showsDimensionCaptions() const
{
    return getHeading().getOptionFlag() != 0;
}

Status PFFormattedOlapGridSectionHeadingObject::format(const PFFormatRequest& request, bool& dropped)
{
    return formatRows(request, dropped, 0);
}

Status PFFormattedOlapGridSectionHeadingObject::formatRows(const PFFormatRequest& request, bool& dropped,
                                                           std::uint16_t firstRow)
{
    dropped = false;
    setFormattedMark(true);
    m_rows.clear();
    const RDOlapGridSectionHeadingObject& heading = getHeading();
    // The heading keeps its design distance from the grid's corner wherever the page puts the grid.
    const TwipsPoint design = heading.getPosition();
    const TwipsPoint gridDesign = heading.getGridObject() ? heading.getGridObject()->getPosition() : design;
    const TwipsPoint grid = m_parentGrid ? m_parentGrid->getOrigin() : gridDesign;
    m_x = grid.x + design.x - gridDesign.x;
    m_y = isContinuedFromPreviousPage() ? 0 : grid.y + design.y - gridDesign.y;
    m_width = heading.getWidth();
    updateOuterRect();

    // The first row goes on from the page before when a page bottom cut it.
    bool firstRowCut = false;
    if (isContinuedFromPreviousPage() && request.resumeState && m_parentGrid)
        if (const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(
                request.resumeState->getObjectState(m_parentGrid->getReportObject())))
            firstRowCut = state->isHeadingRowCut();
    const Twips gap = heading.getVerticalGap();
    const auto count = static_cast<std::uint16_t>(heading.lines().size());
    PFFormatRequest here = request;
    here.room.y += printedAbove(request, *this, m_y);
    const Twips roomLeft = here.room.y - m_y;
    Twips offset = gap;
    std::uint16_t index = firstRow;
    while (index < count && offset <= roomLeft) {
        const RDSectHeadLine* line = heading.getLine(index);
        auto row = std::make_unique<PFFormattedOlapHeadingRow>(this, line, 0, line->getPlace().x, offset + m_y);
        PFFormattedOlapHeadingRow& placed = *row;
        m_rows.push_back(std::move(row));
        if (const Status status = placed.format(here, heading, firstRowCut && index == firstRow); failed(status)) {
            m_rows.clear();
            return status;
        }
        if (placed.continuesOnNextPage()) {
            // A row that reaches past the room stays, so that the page bottom cuts it between the lines of its
            // labels; the next page goes on with it. One that came out empty leaves nothing to cut.
            if (placed.isEmpty())
                m_rows.pop_back();
            m_nextRow = index;
            m_untouched = false;
            setContinuesOnNextPage(true);
            m_height = offset + placed.getHeight();
            updateOuterRect();
            return recordNextRow(request.nextState, index, false);
        }
        offset += placed.getHeight() + gap;
        ++index;
    }
    if (index < count) {
        // The next row would start below the room.
        if (index == firstRow && request.atTop) {
            m_rows.clear();
            return reportError(Status::notSupported);
        }
        m_nextRow = index;
        m_untouched = false;
        setContinuesOnNextPage(true);
        m_height = roomLeft;
        updateOuterRect();
        return recordNextRow(request.nextState, index, false);
    }
    // The gap below the last row is trimmed where it alone passes the room.
    m_height = offset > roomLeft && offset - gap <= roomLeft ? roomLeft : offset;
    m_nextRow = count;
    updateOuterRect();
    return Status::ok;
}

Status PFFormattedOlapGridSectionHeadingObject::recordNextRow(PFPageStartState* next, std::uint16_t row, bool rowCut)
{
    if (!next || !m_parentGrid)
        return Status::ok;
    const RDReportObject& grid = m_parentGrid->getReportObject();
    // The grid starts below the heading, on a later page.
    if (auto* state = dynamic_cast<PFFormattedGridObjectState*>(next->getObjectState(grid))) {
        state->setStart(0, 0);
        state->setHeading(false, row, rowCut);
        return Status::ok;
    }
    auto state = std::make_unique<PFFormattedGridObjectState>(&grid, 0, 0);
    state->setHeading(false, row, rowCut);
    next->setObjectState(std::move(state));
    return Status::ok;
}

Status PFFormattedOlapGridSectionHeadingObject::split(const PFSplitRequest& request, bool& done)
{
    done = true;
    if (request.limit.y >= m_y + m_height)
        return Status::ok;
    if (request.limit.y <= 0 || request.limit.y <= m_y) {
        done = false;
        return Status::ok;
    }
    PFFormattedOlapHeadingRow* row = nullptr;
    std::size_t index = 0;
    bool inGap = false;
    if (!rowAt(request.limit.y, row, index, inGap))
        return Status::ok;
    // At the top of a page nothing moves whole, as no page would give it more room.
    const bool force = request.atTop;
    if (!force && ((getFormat() && getFormat()->keepTogether) || (inGap && index == 0))) {
        done = false;
        return Status::ok;
    }
    // A row that the limit cuts keeps the lines of its labels that fit; one that cannot be cut goes to the next page
    // with the rows below it, and a first row takes the heading with it.
    bool rowCut = false;
    if (!inGap)
        RETURN_IF_ERROR(splitRow(*row, request, rowCut));
    if (!rowCut && index == 0) {
        done = force;
        return Status::ok;
    }
    const std::uint16_t nextRow = row->getLine()->getIndex();
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index + (rowCut ? 1 : 0)), m_rows.end());
    m_height = request.limit.y - m_y;
    updateOuterRect();
    m_nextRow = nextRow;
    m_untouched = false;
    setContinuesOnNextPage(true);
    return recordNextRow(request.nextState, nextRow, rowCut);
}

Status PFFormattedOlapGridSectionHeadingObject::splitRow(PFFormattedOlapHeadingRow& row, const PFSplitRequest& request,
                                                         bool& cut)
{
    cut = true;
    std::vector<const RDReportObject*> split;
    for (const auto& element : row.m_elements) {
        if (element->getY() + element->getHeight() + element->bottomBorderExtent() <= request.limit.y)
            continue;
        bool fits = false;
        if ((element->canSplit() || request.atTop) && request.limit.y > element->getY())
            RETURN_IF_ERROR(element->split(request, fits));
        if (!fits) {
            cut = false;
            break;
        }
        split.push_back(&element->getReportObject());
    }
    // A row that goes to the next page whole keeps no label's place there.
    if (!cut) {
        if (request.nextState)
            for (const RDReportObject* label : split)
                request.nextState->removeObjectState(*label);
        return Status::ok;
    }
    row.m_height = request.limit.y - row.m_y;
    return Status::ok;
}

bool PFFormattedOlapGridSectionHeadingObject::rowAt(Twips y, PFFormattedOlapHeadingRow*& row, std::size_t& index,
                                                    bool& inGap) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->getBottom() > y) {
            row = m_rows[i].get();
            index = i;
            inGap = y < m_rows[i]->getY();
            return true;
        }
    row = nullptr;
    return false;
}

bool PFFormattedOlapGridSectionHeadingObject::elementAt(TwipsPoint point, std::int32_t& element, std::int32_t& second,
                                                        PFFormattedReportObject*& object) const
{
    element = second = -1;
    object = nullptr;
    if (!getRect().contains(point))
        return false;
    std::int32_t number = 0;
    for (const auto& row : m_rows)
        for (const auto& label : row->elements()) {
            if (label->getRect().contains(point)) {
                element = number;
                object = label.get();
                return true;
            }
            ++number;
        }
    object = const_cast<PFFormattedOlapGridSectionHeadingObject*>(this);
    return true;
}

void PFFormattedOlapGridSectionHeadingObject::shiftBy(TwipsSize by)
{
    if (by.width == 0 && by.height == 0)
        return;
    setOrigin({m_x + by.width, m_y + by.height});
    updateOuterRect();
    for (const auto& row : m_rows) {
        row->m_x += by.width;
        row->m_y += by.height;
        for (const auto& label : row->elements()) {
            label->setOrigin({label->getX() + by.width, label->getY() + by.height});
            label->updateOuterRect();
        }
    }
}

Status PFFormattedOlapGridSectionHeadingObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy,
                                                            int flag, int /*extra*/)
{
    for (const auto& row : m_rows)
        for (const auto& label : row->elements())
            RETURN_IF_ERROR(label->draw(context, mode, dx, dy, flag));
    return Status::ok;
}

Status PFFormattedOlapGridSectionHeadingObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedReportObject::prepareForEpf(writer));
    writer.addDefinitionObject(const_cast<RDReportObject*>(&getReportObject()));
    // A label's record names its design text, whose lines the page file carries among its definition objects.
    for (const auto& row : m_rows)
        for (const auto& label : row->elements())
            if (label->isVisible()) {
                RETURN_IF_ERROR(label->prepareForEpf(writer));
                writer.addDefinitionObject(const_cast<RDReportObject*>(&label->getReportObject()));
            }
    return Status::ok;
}

Status PFFormattedOlapGridSectionHeadingObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    CSRecordStream& stream = writer.stream();
    {
        const PFUnprefixedStrings unprefixed(stream);
        RETURN_IF_ERROR(stream.beginRecord(headingRecord(EpfTag::olapSectionHeading)));
        RETURN_IF_ERROR(writeCommonPart(writer, 0, 0));
        RETURN_IF_ERROR(stream.write(toolTipText(), hyperlinkTarget()));
        RETURN_IF_ERROR(writeHyperlinkRecord(writer));
        RETURN_IF_ERROR(stream.endRecord());
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto& labels = m_rows[i]->elements();
        for (std::size_t j = 0; j < labels.size(); ++j) {
            const auto* text = dynamic_cast<const PFFormattedOlapHeadingTextObject*>(labels[j].get());
            if (!text || !text->isVisible())
                continue;
            const PFGridPlace place{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)};
            RETURN_IF_ERROR(text->writeToEpfInGrid(writer, place, dx, dy));
        }
    }
    return stream.writeRecord(headingRecord(EpfTag::olapSectionHeadingEnd));
}

} // namespace zentyr
