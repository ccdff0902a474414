// An object's place, locks, geometry and formats. The other concerns are in the files named ReportObject...cpp.
#include "model/objects/RDReportObject.h"

#include "fields/FieldCollector.h"
#include "fields/FormatOptionSet.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/RDReportPartLink.h"

#include <algorithm>

namespace zentyr {
namespace {

bool hasFormulaText(const ConditionFormulas& conditions)
{
    return std::ranges::any_of(conditions.formulas(), [](auto* formula) { return !formula->getText().empty(); });
}

RDFormatOptionsBase* findFieldFormatKind(RDFieldFormat& format, FormatOptionSet set, const RDFieldDefinition* field)
{
    switch (set) {
    case FormatOptionSet::commonField: return &format.common();
    case FormatOptionSet::string: return &format.string();
    case FormatOptionSet::number: return &format.numeric(field ? field->getValueType() : ValueType::number);
    case FormatOptionSet::boolean: return &format.boolean();
    case FormatOptionSet::date: return &format.date();
    case FormatOptionSet::time: return &format.time();
    case FormatOptionSet::dateTime: return &format.dateTime();
    default: return nullptr;
    }
}

} // namespace

RDReportObject::RDReportObject()
    : m_objectFormat(std::make_unique<RDReportObjectFormat>()), m_adornment(std::make_unique<RDAdornmentType>())
{}

RDReportObject::RDReportObject(RDSection* section, const RDReportObjectFormat* format, const RDAdornmentType* border)
    : m_containerRef(std::make_unique<RDSectionContainerRef>(section)),
      m_objectFormat(copyOrDefault(format)),
      m_adornment(copyOrDefault(border))
{}

RDReportObject::~RDReportObject()
{
    notifyDependents(Notice::senderDestroyed);
    if (m_registeringReport) {
        m_registeringReport->removeNamedObject(*this);
        m_registeringReport->unregisterLoadedObject(*this);
    }
    destroyConnections();
}

// Place

RDReportDefinition* RDReportObject::getReportDefinition() const
{
    const RDSection* section = getSection();
    return section ? section->getReportDefinition() : nullptr;
}

RDFieldManager* RDReportObject::getFieldManager() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->getFieldManager() : nullptr;
}

FontManager* RDReportObject::getFontManager() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->getFontManager() : nullptr;
}

ObjectDocument* RDReportObject::getDocument() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->getDocument() : nullptr;
}

Status RDReportObject::setContainerSection(RDSection* section)
{
    if (m_containerRef)
        m_containerRef->setContainer(section);
    else
        m_containerRef = std::make_unique<RDSectionContainerRef>(section);
    return Status::ok;
}

bool RDReportObject::isBeingFormatted() const
{
    const RDSection* section = getSection();
    return section && section->isBeingFormatted();
}

bool RDReportObject::isInPageSection() const
{
    const RDSection* section = getSection();
    return section && section->getAreaPairKind() == AreaPairKind::page;
}

void RDReportObject::announceChange(ViewHint hint, CSChangeData&& change) const
{
    if (const RDReportDefinition* report = getReportDefinition())
        report->updateViews(hint, &change);
}

// Locks

bool RDReportObject::allowsMove() const
{
    return !isReadOnly() && !isPlaceLocked() && !getObjectFormat().lockPositionAndSize;
}

bool RDReportObject::isReadOnly() const
{
    return getObjectFormat().readOnly;
}

void RDReportObject::setReadOnly(bool readOnly)
{
    getObjectFormat().readOnly = readOnly;
}

bool RDReportObject::isSectionLocked() const
{
    const RDSection* section = getSection();
    return section && section->getSectionOptions().isLocked();
}

bool RDReportObject::isReportLocked() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report && report->settings().readOnly;
}

// Geometry

TwipsPoint RDReportObject::getPosition() const
{
    if (m_runtimePosition)
        return *m_runtimePosition;
    return m_containerRef ? m_containerRef->getPosition() : TwipsPoint{};
}

void RDReportObject::setPosition(TwipsPoint position)
{
    if (isBeingFormatted())
        m_runtimePosition = position;
    else if (m_containerRef)
        m_containerRef->setPosition(position);
}

TwipsPoint RDReportObject::positionAsSet() const
{
    return isBeingFormatted() || !m_containerRef ? getPosition() : m_containerRef->getOffset();
}

void RDReportObject::setLeft(Twips left)
{
    setPosition({left, positionAsSet().y});
}

void RDReportObject::setTop(Twips top)
{
    setPosition({positionAsSet().x, top});
}

void RDReportObject::setSize(TwipsSize size)
{
    changeableSize() = size;
}

TwipsSize& RDReportObject::changeableSize()
{
    return isBeingFormatted() ? m_runtimeSize.emplace(getSize()) : m_size;
}

void RDReportObject::setRect(const TwipsRect& rect)
{
    setPosition(rect.topLeft());
    setSize(rect.size());
}

TwipsRect RDReportObject::getOuterRect() const
{
    return getAdornment().getOuterRect(getRect());
}

bool RDReportObject::canGrow() const
{
    return (getObjectFormat().canGrow || isGrid() || isSubreport()) && !isDrawing();
}

// Formats

RDReportObjectFormat& RDReportObject::getObjectFormat() const
{
    return m_runtimeObjectFormat ? *m_runtimeObjectFormat : *m_objectFormat;
}

Status RDReportObject::setObjectFormat(const RDReportObjectFormat& format)
{
    assignFormat(*this, *m_objectFormat, m_runtimeObjectFormat, format);
    return Status::ok;
}

RDAdornmentType& RDReportObject::getAdornment() const
{
    return m_runtimeAdornment ? *m_runtimeAdornment : *m_adornment;
}

Status RDReportObject::setAdornment(const RDAdornmentType& border)
{
    assignFormat(*this, *m_adornment, m_runtimeAdornment, border);
    return Status::ok;
}

RDAdornmentType& RDReportObject::changeableAdornment()
{
    return changeableFormat(*this, *m_adornment, m_runtimeAdornment);
}

Status RDReportObject::attachObjectFormulas()
{
    const Status formatStatus = attachFormat(*this, *m_objectFormat);
    const Status borderStatus = attachFormat(*this, *m_adornment);
    return failed(borderStatus) ? borderStatus : formatStatus;
}

RDFormatOptionsBase* RDReportObject::getFormatOptions(FormatPropertyId property) const
{
    switch (const FormatOptionSet set = getFormatPropertyOptionSet(property)) {
    case FormatOptionSet::border: return &getAdornment();
    case FormatOptionSet::fontColour: return getFontColour();
    case FormatOptionSet::reportObject: return &getObjectFormat();
    default:
        RDFieldFormat* format = getFieldFormatOptions();
        return format ? findFieldFormatKind(*format, set, getFieldDefinition()) : nullptr;
    }
}

RDFormulaFieldDefinition* RDReportObject::getConditionFormula(FormatPropertyId property) const
{
    const RDFormatOptionsBase* options = getFormatOptions(property);
    return options ? options->getConditionFormula(property) : nullptr;
}

void RDReportObject::setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property)
{
    if (RDFormatOptionsBase* options = getFormatOptions(property))
        options->setConditionFormula(formula, property);
}

bool RDReportObject::hasConditionalFormatting() const
{
    return hasFormulaText(getObjectFormat().conditions()) || hasFormulaText(getAdornment().conditions());
}

const std::wstring& RDReportObject::getToolTipText() const
{
    return getObjectFormat().toolTipText;
}

bool RDReportObject::hasRuntimeOverrides() const
{
    return m_runtimePosition || m_runtimeSize || m_runtimeObjectFormat || m_runtimeAdornment;
}

void RDReportObject::clearRuntimeOverrides()
{
    m_runtimePosition.reset();
    m_runtimeSize.reset();
    m_runtimeObjectFormat.reset();
    m_runtimeAdornment.reset();
}

// Fields

void RDReportObject::collectFieldReferences(FieldCollector& collector) const
{
    getObjectFormat().visitConditionFormulas(collector);
    getAdornment().visitConditionFormulas(collector);
    if (m_reportPartLink)
        m_reportPartLink->collectFieldReferences(collector);
}

bool RDReportObject::usesFields() const
{
    FieldCollector collector;
    collectFieldReferences(collector);
    return !collector.fields().empty();
}

// Formatting pages

Status RDReportObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&)
{
    return Status::notSupported;
}

Status RDReportObject::createCellFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&,
                                                 DSFieldDataValue*)
{
    return Status::notSupported;
}

Status RDReportObject::prepareInstanceData(DSDataSource&, DSRecordWindow*, bool& ready)
{
    ready = true;
    return Status::ok;
}

} // namespace zentyr
