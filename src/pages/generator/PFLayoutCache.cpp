/*
 * Works out once per section what page formatting needs to know of its objects, and keeps the
 * results until clear(). A request for a section or an area looks in the cache first; on a miss
 * the whole area is built, each section layout making one placement for each object that stays
 * inside its section. Two wrappers share each placement, one listed in section order and one
 * sorted, and a wrapper's evaluateFormat then supplies the format for the record in the window.
 * Entries are found by the address of the section or area, so they must not outlive the report
 * objects they describe.
 */
#include "pages/generator/PFLayoutCache.h"

#include "formats/object/RDAdornmentType.h"
#include "document/RDReportDocument.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "fields/RDFieldDefinition.h"
#include "formula/FormulaTraits.h"
#include "records/window/DSRecordWindow.h"

#include <algorithm>

namespace zentyr {

Status PFObjectPlacement::create(const RDReportObject& object, std::unique_ptr<PFObjectPlacement>& placement)
{
    std::unique_ptr<PFObjectPlacement> made(new PFObjectPlacement(object));
    const RDReportObjectFormat& format = object.getObjectFormat();
    // A border that highlighting sets takes room as one that a formula sets does, though it has no formula text.
    made->m_conditionalGeometry = object.hasConditionalFormatting() || object.getAdornment().hasHeightConditions();
    made->m_grows = object.canGrow() || object.isGridLike();
    made->m_keepTogether = format.keepTogether;
    made->m_hasConditions = format.hasCompiledConditions();
    made->m_conditionsUseValue =
        made->m_hasConditions && format.hasCompiledConditionsWithFlag(&FormulaTraits::usesCurrentFieldValue);
    // With no compiled conditions the format depends on no record, so it is evaluated once here
    // without a window, and evaluateFormat hands out this instance instead of evaluating again.
    if (!made->m_hasConditions) {
        RefPtr<const RDReportObjectFormatInstance> instance;
        RETURN_IF_ERROR(format.evaluateConditions(nullptr, instance));
        made->m_preEvaluated = instance;
    }
    made->m_rect = object.getRect();
    made->m_outer = object.getOuterRect();
    made->m_height = made->m_outer.bottom - made->m_outer.top;
    // The top is moved by as much as the outer rectangle reaches above the inner one: at y 1000
    // with an outer edge 20 higher, it is 980. The x position gets no such shift.
    made->m_top = object.getPosition().y + (made->m_outer.top - made->m_rect.top);
    made->m_x = object.getPosition().x;
    placement = std::move(made);
    return Status::ok;
}

// Sets the wrapper's format for the record in the window; if reading the value or evaluating a
// condition fails, the earlier format stays.
Status PFReportObjectAndFormat::evaluateFormat(DSRecordWindow& window)
{
    if (const RDReportObjectFormatInstance* pre = m_placement->getPreEvaluatedFormat()) {
        setFormat(pre);
        return Status::ok;
    }
    // A condition may read the value that the object shows, as the field's own format conditions do.
    FLFormatContext context;
    // The context takes only a bare pointer to the value, so this reference must live until the
    // conditions have been evaluated.
    FieldValueRef value;
    if (m_placement->conditionsUseFieldValue())
        if (const auto* field = objectCast<RDFieldObject>(&getReportObject()))
            if (RDFieldDefinition* definition = field->getFieldDefinition();
                definition && !isBlobOrGraphicType(definition->getValueType())) {
                RETURN_IF_ERROR(window.getCurrentValue(*definition, value));
                context.currentField = value.get();
            }
    RefPtr<const RDReportObjectFormatInstance> instance;
    RETURN_IF_ERROR(getReportObject().getObjectFormat().evaluateConditions(&window, instance, context));
    m_format = instance;
    return Status::ok;
}

// Puts objects of variable geometry before all others, and within each kind the one with the
// lowest bottom edge on the page first: of two fixed objects with bottoms 300 and 500, the one at
// 500 leads.
bool PFSortedReportObjectAndFormat::isLessThan(const CSSortableObject& other) const
{
    const auto& right = static_cast<const PFReportObjectAndFormat&>(other).getPlacement();
    const PFObjectPlacement& left = getPlacement();
    if (left.hasVariableGeometry() != right.hasVariableGeometry())
        return left.hasVariableGeometry();
    return left.getBottom() > right.getBottom();
}

// Expects a list that is already sorted and goes in before the first entry that the item precedes,
// so equal items keep their order of insertion. Among fixed objects with bottoms 500 and 300, one
// of 400 lands between them. The list does not own the item.
void insertSorted(std::vector<PFReportObjectAndFormat*>& list, PFReportObjectAndFormat& item)
{
    auto at = list.begin();
    while (at != list.end() && !item.isLessThan(**at))
        ++at;
    list.insert(at, &item);
}

// Builds the layout aside and hands it over only when every object has succeeded; on an error the
// caller's pointer is left as it was.
Status PFSectionLayout::create(const RDSection& section, std::unique_ptr<PFSectionLayout>& layout)
{
    std::unique_ptr<PFSectionLayout> made(new PFSectionLayout(section));
    for (const auto& object : section.objects()) {
        // The page draws the objects that may span sections across them.
        if (object->canSpanSections())
            continue;
        if (object->isSubreport())
            made->addSubreport(*object);
        std::unique_ptr<PFObjectPlacement> placement;
        RETURN_IF_ERROR(PFObjectPlacement::create(*object, placement));
        if (placement->hasVariableGeometry())
            made->m_variableObjects = true;
        auto ordered = std::make_unique<PFReportObjectAndFormat>(*placement);
        auto sorted = std::make_unique<PFSortedReportObjectAndFormat>(*placement);
        // The lists take bare pointers before ownership moves to m_pairs and m_placements; after
        // the moves the local pointers are null. The objects themselves stay where they are.
        made->m_ordered.push_back(ordered.get());
        insertSorted(made->m_sorted, *sorted);
        made->m_pairs.push_back(std::move(ordered));
        made->m_pairs.push_back(std::move(sorted));
        made->m_placements.push_back(std::move(placement));
    }
    const RDSectionOptions& options = section.getSectionOptions();
    made->m_keepTogether = options.keepTogether;
    made->m_suppressIfBlank = options.suppressIfBlank;
    // Set when a formula drives either option, since the two plain values above then need not hold
    // for every record.
    made->m_conditionalOptions = options.hasActiveFormula(FormatPropertyId::keepAreaOrSectionTogether) ||
                                 options.hasActiveFormula(FormatPropertyId::suppressBlankSection);
    layout = std::move(made);
    return Status::ok;
}

// Each subreport is listed, but it gets a variable entry, and marks the section as sharing, only
// if its document has a definition that uses shared variables.
void PFSectionLayout::addSubreport(const RDReportObject& subreport)
{
    m_subreports.push_back(&subreport);
    // A subreport whose formulas in use read or assign shared variables takes them from this report where its
    // section is printed: it is entered with the list of those formulas.
    const auto* role = dynamic_cast<const SubreportRole*>(&subreport);
    const RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    std::vector<RDFieldDefinition*> formulas;
    if (!definition || !definition->usesSharedVariables(&formulas))
        return;
    m_sharesVariables = true;
    m_subreportVariables.push_back({&subreport, {formulas.begin(), formulas.end()}});
}

// Null means that the subreport shares no variables; otherwise the list belongs to this layout and
// goes with it.
const std::vector<const RDFieldDefinition*>*
PFSectionLayout::findSubreportVariables(const RDReportObject& subreport) const
{
    for (const auto& entry : m_subreportVariables)
        if (entry.subreport == &subreport)
            return &entry.fields;
    return nullptr;
}

// The area is entered only after all its sections. If one fails, the layouts made before it stay
// in the cache while the area remains absent.
Status PFLayoutCache::buildArea(const RDArea& area)
{
    auto made = std::make_unique<PFAreaLayout>();
    made->area = &area;
    for (const auto& section : area.sections()) {
        std::unique_ptr<PFSectionLayout> layout;
        RETURN_IF_ERROR(PFSectionLayout::create(*section, layout));
        // Cross-tabs are taken from the section itself, not from its layout, so those that may
        // span sections are included.
        for (const auto& object : section->objects())
            if (object->isCrossTab())
                made->crossTabs.push_back(object.get());
        m_sections.push_back(std::move(layout));
    }
    m_areas.push_back(std::move(made));
    return Status::ok;
}

// Looks, builds on a miss, then looks once more. A section in an area has its whole area built, so
// its sibling sections are found at once later; one without an area gets a layout of its own.
Status PFLayoutCache::getSectionLayout(const RDSection& section, const PFSectionLayout*& layout)
{
    layout = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const auto& each : m_sections)
            if (&each->getSection() == &section) {
                layout = each.get();
                return Status::ok;
            }
        if (attempt == 0 && section.getArea())
            RETURN_IF_ERROR(buildArea(*section.getArea()));
        else if (attempt == 0) {
            std::unique_ptr<PFSectionLayout> alone;
            RETURN_IF_ERROR(PFSectionLayout::create(section, alone));
            m_sections.push_back(std::move(alone));
        }
    }
    // Reached when the section is still not found after building, as when its area does not list
    // it.
    return Status::memoryFull;
}

Status PFLayoutCache::getAreaLayout(const RDArea& area, const PFAreaLayout*& layout)
{
    layout = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const auto& each : m_areas)
            if (each->area == &area) {
                layout = each.get();
                return Status::ok;
            }
        if (attempt == 0)
            RETURN_IF_ERROR(buildArea(area));
    }
    return Status::memoryFull;
}

// Ends every layout handed out so far, so callers must ask again afterwards.
void PFLayoutCache::clear()
{
    m_areas.clear();
    m_sections.clear();
}

} // namespace zentyr
