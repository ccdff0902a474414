#include "model/objects/subreport/RDSubreportObject.h"

#include "model/objects/ObjectKinds.h"
#include "pages/formatted/PFFormattedSubreportObject.h"

#include "document/RDReportDocument.h"
#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Handles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/changes/DocumentChanges.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/subreport/SubreportMessages.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/drawing/CSDrawContext.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

/// Where the caption stands in the object, by the object format's alignment.
struct CaptionPlacement
{
    bool atRight = false;
    bool centred = true;
    UINT alignment = TA_CENTER;
};

CaptionPlacement placementFor(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::left:
    case HorizontalAlignment::justified: return {false, false, TA_LEFT};
    case HorizontalAlignment::right: return {true, false, TA_RIGHT};
    default: return {};
    }
}

bool hasText(const RDFormulaFieldDefinition* formula)
{
    return formula && !formula->getText().empty();
}

} // namespace

RDSubreportObject::RDSubreportObject() : m_fontColour(std::make_unique<RDFontColour>()) {}

RDSubreportObject::RDSubreportObject(RDSection* section, LogicalFont* font, COLORREF colour, std::uint32_t subreportId)
    : RDReportObject(section), m_subreportId(subreportId)
{
    try {
        m_fontColour = std::make_unique<RDFontColour>(font, colour);
    } catch (const std::bad_alloc&) {
        // The object stands without a caption font; drawing it then fails.
    }
    if (section)
        registerWithReport(*section);
    designObjectFormat().canGrow = true;
    designObjectFormat().horizontalAlignment = HorizontalAlignment::left;
}

RDSubreportObject::~RDSubreportObject()
{
    m_onDemandCaption.reset();
    m_previewTabCaption.reset();
    m_links.reset();
    if (!m_registeredReport)
        return;
    m_registeredReport->removeSubreportObject(*this);
    // Found again rather than taken from the cache: a document that is closing may have let it go already.
    RDReportDocument* document = m_subreportDocument ? m_registeredReport->getReportDocument() : nullptr;
    if (RDReportDocument* subreport =
            document ? document->getMainDocument().findSubreportDocument(m_subreportId) : nullptr) {
        subreport->discardSavedData(Subreports::include);
        subreport->getMainDocument().removeSubreportDocument(*subreport);
    }
}

void RDSubreportObject::registerWithReport(RDSection& section)
{
    if (RDReportDefinition* report = section.getReportDefinition()) {
        report->addSubreportObject(*this);
        m_registeredReport = report;
    }
}

// The subreport

void RDSubreportObject::setSubreportId(std::uint32_t id)
{
    m_subreportId = id;
    m_subreportDocument = nullptr;
    m_subreportDefinition = nullptr;
}

RDReportDocument* RDSubreportObject::getSubreportDocument() const
{
    if (!m_subreportDocument && !m_isDocumentForgotten) {
        const RDReportDefinition* report = getReportDefinition();
        RDReportDocument* document = report ? report->getReportDocument() : nullptr;
        if (!document)
            return nullptr;
        m_subreportDocument = document->getMainDocument().findSubreportDocument(m_subreportId);
        m_subreportDefinition = m_subreportDocument ? m_subreportDocument->getReportDefinition() : nullptr;
    }
    return m_subreportDocument;
}

void RDSubreportObject::forgetSubreportDocument()
{
    m_isDocumentForgotten = true;
    m_subreportDocument = nullptr;
    m_subreportDefinition = nullptr;
}

RDReportDefinition* RDSubreportObject::getSubreportDefinition() const
{
    const RDReportDocument* document = getSubreportDocument();
    if (document && !m_subreportDefinition)
        m_subreportDefinition = document->getReportDefinition();
    return m_subreportDefinition;
}

std::wstring RDSubreportObject::getSubreportName() const
{
    const RDReportDocument* document = getSubreportDocument();
    return document ? document->getReportName() : std::wstring();
}

// Placement options

Status RDSubreportObject::setFontColour(const RDFontColour& fontColour)
{
    if (!m_fontColour)
        m_fontColour = std::make_unique<RDFontColour>();
    if (&fontColour != m_fontColour.get())
        *m_fontColour = fontColour;
    ignoreStatus(attachFormat(*this, *m_fontColour));
    return Status::ok;
}

void RDSubreportObject::setFontColour(LogicalFont* font, COLORREF colour)
{
    ignoreStatus(setFontColour(RDFontColour(font, colour)));
}

RDFormulaFieldDefinition* RDSubreportObject::getConditionFormula(FormatPropertyId property) const
{
    switch (property) {
    case FormatPropertyId::onDemandSubreport: return m_onDemandCaption.get();
    case FormatPropertyId::subreportTabText: return m_previewTabCaption.get();
    default: return RDReportObject::getConditionFormula(property);
    }
}

void RDSubreportObject::setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property)
{
    switch (property) {
    case FormatPropertyId::onDemandSubreport: setOnDemandCaptionFormula(formula); break;
    case FormatPropertyId::subreportTabText: setPreviewTabCaptionFormula(formula); break;
    default: RDReportObject::setConditionFormula(formula, property); break;
    }
}

// Links

void RDSubreportObject::setLinks(std::unique_ptr<RDSubreportPromptingVarLinkObject> links)
{
    m_links = std::move(links);
}

bool RDSubreportObject::hasLinkedSubreportFields() const
{
    return m_links && std::ranges::any_of(m_links->items(), [](const auto& item) { return item->getSelectField(); });
}

bool RDSubreportObject::hasLinkWithVariableMainField() const
{
    return m_links && std::ranges::any_of(m_links->items(), [](const auto& item) {
               const RDFieldDefinition* main = item->getMainField();
               return main && !main->isEvaluatedBeforeReadingRecords();
           });
}

void RDSubreportObject::removeLink(std::size_t index)
{
    RDPromptingVarLinkItem* item = m_links ? m_links->getItem(index) : nullptr;
    if (!item)
        return;
    // Held while the item goes, which lets go of its own uses.
    FieldRef<RDPromptingVarFieldDefinition> parameter(nullptr, FieldCount::hold);
    parameter.set(item->getLinkParameter());
    FieldRef<> select(nullptr, FieldCount::hold);
    select.set(item->getSelectField());

    const bool madeForLink = parameter && parameter->isMadeForLink();
    RDReportDefinition* subreport = getSubreportDefinition();
    if (madeForLink && select && subreport)
        removeLinkConditions(*subreport, *parameter, *select);
    m_links->removeLink(*item);
    // A parameter that the subreport still uses otherwise, in the rest of a selection or in a formula, stays: without
    // it those formulas would no longer compile, and the subreport could not run.
    if (madeForLink && parameter->getOwner() && parameter->getUseCount() == 0) {
        RDPromptingVarFieldDefinition& made = *parameter;
        parameter.reset();
        made.getOwner()->removeField(made);
    }
}

void RDSubreportObject::removeInvalidLinks()
{
    if (!m_links)
        return;
    for (std::size_t index = m_links->getCount(); index-- > 0;) {
        const RDPromptingVarLinkItem& item = *m_links->getItem(index);
        const RDFieldDefinition* main = item.getMainField();
        const RDFieldDefinition* parameter = item.getLinkParameter();
        if (!main || !parameter || !canBeLinked(main->getValueType(), parameter->getValueType()))
            removeLink(index);
    }
}

Status RDSubreportObject::checkLinks()
{
    if (RDReportDocument* subreport = getSubreportDocument(); subreport && m_links)
        m_links->resolveAll(*subreport);
    return Status::ok;
}

Status RDSubreportObject::setLink(const SubreportLinkRequest& request)
{
    if (!request.parameter)
        return Status::notSupported;
    if (!m_links)
        m_links = std::make_unique<RDSubreportPromptingVarLinkObject>();
    if (RDPromptingVarLinkItem* item = m_links->findByParameter(*request.parameter)) {
        if (request.mainReportField) {
            item->setMainField(request.mainReportField);
            item->setSelectField(request.subreportField);
        } else
            m_links->removeLink(*item);
        return Status::ok;
    }
    if (!request.mainReportField)
        return Status::ok;
    return m_links->addLink(request.parameter, request.mainReportField, request.subreportField, request.position)
               ? Status::ok
               : Status::memoryFull;
}

void RDSubreportObject::removeLinks()
{
    if (m_links)
        m_links->removeAll();
}

void RDSubreportObject::refreshLinks()
{
    removeInvalidLinks();
}

// Formatting

bool RDSubreportObject::maySuppressByCondition() const
{
    const RDSection* section = getSection();
    return hasText(getObjectFormat().getConditionFormula(FormatPropertyId::objectVisibility)) ||
           (section && section->hasActiveSuppressFormula());
}

bool RDSubreportObject::subreportNeedsInstances() const
{
    const RDReportDefinition* subreport = getSubreportDefinition();
    if (!subreport)
        return false;
    if (subreport->hasOlapGrids())
        return true;
    const RDFieldManager* fields = subreport->getFieldManager();
    return fields && fields->collectUsedSharedVariables();
}

bool RDSubreportObject::needsData(const DSRecordWindow* window) const
{
    const RDSection* section = getSection();
    const bool sectionMayHide = section && section->hasActiveSuppressFormula();
    if (!sectionMayHide && getObjectFormat().visible && !maySuppressByCondition())
        return true;
    if (isOnDemand())
        return true;
    if (!window)
        return false;
    return !window->isEndOfData() && hasLinkWithVariableMainField();
}

bool RDSubreportObject::shouldSkip(const DSDataSourceBase* /*dataSource*/) const
{
    // The pages show an on-demand subreport as its caption and run it only in a view of its own; an in-place one
    // runs where it stands. Neither depends on the record.
    return isOnDemand();
}

bool RDSubreportObject::usesFieldLinks() const
{
    return hasLinkedSubreportFields() || maySuppressByCondition() || subreportNeedsInstances();
}

bool RDSubreportObject::isInPageSection() const
{
    if (RDReportObject::isInPageSection() || maySuppressByCondition() || subreportNeedsInstances())
        return true;
    if (!hasLinkedSubreportFields())
        return false;
    return std::ranges::any_of(m_links->items(), [](const auto& item) {
        const RDFieldDefinition* main = item->getMainField();
        if (!item->getSelectField() || !main || !main->isFormulaField())
            return false;
        return !main->isEvaluatedBeforeReadingRecords() || main->isEvaluatedWhilePrintingRecords();
    });
}

// What the object is

bool RDSubreportObject::releaseResources()
{
    // An object whose subreport nobody has looked at yet shows one all the same, which goes with it.
    if (!getSubreportDefinition())
        return true;
    m_links.reset();
    RDReportDocument* subreport = std::exchange(m_subreportDocument, nullptr);
    m_subreportDefinition = nullptr;
    if (!subreport)
        return true;
    RDReportDocument& main = subreport->getMainDocument();
    RDReportObjectReportChange change(main);
    main.updateViews(ViewHint::subreportClosed, &change);
    subreport->discardSavedData(Subreports::include);
    return main.removeSubreportDocument(*subreport);
}

bool RDSubreportObject::hasObjectFormatText(std::wstring& text) const
{
    if (RDReportObject::hasObjectFormatText(text))
        return true;
    text = loadString(m_onDemand ? SubreportText::onDemandSubreport : SubreportText::subreport) + L":" +
           getSubreportName();
    return true;
}

void RDSubreportObject::collectFieldReferences(FieldCollector& collector) const
{
    RDReportObject::collectFieldReferences(collector);
    if (m_fontColour)
        m_fontColour->visitConditionFormulas(collector);
    if (m_links) {
        for (const auto& item : m_links->items())
            collector.add(item->getMainField());
    }
    collector.add(m_onDemandCaption.get());
    collector.add(m_previewTabCaption.get());
}

Status RDSubreportObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    const TwipsRect rect = getRect().movedBy(offset);
    if (!m_fontColour || !context.setFont(m_fontColour->getFont()))
        return Status::noSystemResources;

    const HDC dc = context.outputDc();
    const COLORREF previousColour = SetTextColor(dc, colour.value_or(m_fontColour->colour));
    const ScopeExit restoreColour([&] { SetTextColor(dc, previousColour); });
    const DcBackgroundMode transparent(dc, TRANSPARENT);

    const CaptionPlacement placement = placementFor(getObjectFormat().horizontalAlignment);
    const Twips x = placement.centred ? rect.left + rect.width() / 2 : placement.atRight ? rect.right : rect.left;
    const TextPlacement text{
        .position = {x, rect.top}, .clip = rect, .options = ETO_CLIPPED, .alignment = placement.alignment | TA_TOP};
    return context.drawShapedText(text, getSubreportName()) ? Status::ok : Status::noSystemResources;
}

Status RDSubreportObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                                DSRecordWindow& /*window*/)
{
    formatted = createFormattedSubreportObject(*this);
    return formatted ? Status::ok : reportError(Status::memoryFull);
}

const ObjectKindRow& RDSubreportObject::kind() const
{
    return ObjectKinds::subreport;
}

} // namespace zentyr
