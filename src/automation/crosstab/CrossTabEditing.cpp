/*
 * Holds the steps that automation edits share: checking that an object may change, finding the
 * field that a host gives, fitting the section and telling the views. checkChangeable tests the
 * document first and ends in checkInDesign, while growSection and announceContent reach the views
 * through the report definition.
 */
#include "automation/crosstab/CrossTabEditing.h"

#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/changes/CSSnapshotChangeData.h"

namespace zentyr::CrossTabEditing {

HRESULT checkInDesign(const RDReportObject* object)
{
    if (!object)
        return E_POINTER;
    const RDSection* section = object->getSection();
    // An object in no section is refused in the same way as one whose section is not in design.
    return section && RDSectionProxy::editStateOf(*section) == EditState::design ? S_OK : E_ACCESSDENIED;
}

HRESULT checkChangeable(const RDReportObject* object)
{
    if (!object)
        return E_POINTER;
    const auto* document = dynamic_cast<const RDReportDocument*>(object->getDocument());
    if (document && document->isBusy())
        return E_ACCESSDENIED;
    return checkInDesign(object);
}

bool resolveField(const RDReportObject& object, const VARIANT& given, FieldArgument& argument)
{
    const RDReportDefinition* report = object.getReportDefinition();
    FLFormulaInterface* formulas = report ? report->getFormulaInterface() : nullptr;
    // A field object can resolve and still belong to another report, so its report is compared as
    // well.
    return formulas && getFieldFromVariant(*formulas, given, argument) && argument.field &&
           argument.field->getReportDefinition() == report;
}

void growSection(RDCrossTabObject& crossTab)
{
    RDSection* section = crossTab.getSection();
    if (!section)
        return;
    // Its guidelines count too, those that hold no object as well.
    const Twips needed = section->getMinimumHeight(true);
    // The section never shrinks here: at height 500 a need of 400 changes nothing, and a need of
    // 700 sets 700.
    if (needed <= section->getHeight())
        return;
    // Takes the old height, so it must be built before setHeight.
    RDSectionHeightChange grown(*section, section->getHeight());
    section->setHeight(needed);
    crossTab.getReportDefinition()->updateViews(ViewHint::sectionHeight, &grown);
}

void announceContent(RDReportObject& object)
{
    CSSnapshotChangeData record(object);
    object.getReportDefinition()->updateViews(ViewHint::objectContent, &record);
}

} // namespace zentyr::CrossTabEditing
