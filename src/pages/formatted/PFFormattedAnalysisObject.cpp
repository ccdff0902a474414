/*
 * Carries an object that shows a value grid through formatting, drawing, page records and drilling
 * down, and leaves the grid itself to the derived class. formatWithGrid comes before drawing, as
 * it places the object and has takeGrid fetch the values, for which findInstance can ask the data
 * source's manager. For a page file, prepareForEpf registers the picture and writeToEpf later
 * looks that registration up. drillDown relies on groupTreeValue to name a group, and
 * placementGroup gives the group to search from.
 */
#include "pages/formatted/PFFormattedAnalysisObject.h"

#include "grids/DSGridManager.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/AreaPairKind.h"
#include "model/areas/RDSection.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PageMessages.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>
#include <optional>

namespace zentyr {

PFFormattedAnalysisObject::PFFormattedAnalysisObject(const RDReportObject& object, PFFormattedSection* section,
                                                     const RecordType& pictureRecord)
    : PFFormattedGraphicObject(object, section), m_pictureRecord(pictureRecord)
{}

// Formatting

Status PFFormattedAnalysisObject::formatWithGrid(const PFFormatRequest& request)
{
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::placingObject, status);
    placeFromReportObject();
    updateOuterRect();
    const bool placeholder = request.formatOption && isWrittenAsPlaceholder();
    setLinkPlaceholder(placeholder);
    if (!placeholder && isVisible())
        if (const Status status = takeGrid(request.window); failed(status))
            return reportError(PageError::placingObject, status);
    return Status::ok;
}

bool PFFormattedAnalysisObject::isInDetailArea() const
{
    const RDSection* section = getReportObject().getSection();
    return section && section->getAreaPairKind() == AreaPairKind::detail;
}

// Drawing

TwipsRect PFFormattedAnalysisObject::pictureRect(TwipsPoint corner, int /*flag*/) const
{
    return TwipsRect::at(corner, {m_width, m_height});
}

Status PFFormattedAnalysisObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag,
                                              int /*extra*/)
{
    if (!isVisible() || !hasPicture())
        return Status::ok;
    const TwipsRect frame = targetRect(dx, dy);
    return drawClipped(context, frame, pictureRect(frame.topLeft(), flag), mode == drawsThroughBitmap);
}

// Page records

Status PFFormattedAnalysisObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedGraphicObject::prepareForEpf(writer));
    // hasKeptPicture decides here, not hasPicture, so a derived class can draw a picture that gets
    // no page record.
    if (hasKeptPicture() && isVisible())
        writer.registerPicture(*this);
    return Status::ok;
}

Status PFFormattedAnalysisObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    // The lookup goes by this very object, so prepareForEpf must have run on it with the same
    // writer. An object that was not registered is passed over as a success.
    if (writer.pictureIndex(*this) == PageTables::absent)
        return Status::ok;
    return writePictureRecord(writer, m_pictureRecord, dx, dy, std::nullopt);
}

Status PFFormattedAnalysisObject::findInstance(DSRecordWindow& window, DSDataSource& source,
                                               DSObjectInstance*& instance) const
{
    instance = nullptr;
    // A source with no manager and one whose manager is of another class both end as notSupported,
    // with the instance already null.
    auto* manager = dynamic_cast<DataSourceManager*>(source.getManager());
    if (!manager)
        return reportError(Status::notSupported);
    return manager->getGridManager()->getInstance(window, const_cast<RDReportObject&>(getReportObject()), instance);
}

// Drilling down

bool PFFormattedAnalysisObject::canDrillDown() const
{
    const RDAnalysisObject* analysis = getReportObject().asAnalysis();
    const RDValueGridDefinitionBase* grid = analysis ? analysis->getValueGridDefinition() : nullptr;
    return !getReportObject().hasHyperlink() && grid && grid->getKind() == ValueGridKind::group;
}

Status PFFormattedAnalysisObject::drillDown(PFDrillDownRequest& request)
{
    const TwipsPoint point{request.x, request.y};
    GroupAccessorPtr group;
    std::wstring text;
    RETURN_IF_ERROR(groupTreeValue(point, getSectionOrigin(), group, text));
    if (!group)
        return Status::userCancelled;
    // The request is cleared only once a group is found, so a miss leaves it as the caller made
    // it, and before the answers go in, so that they are not wiped.
    request.reset();
    request.name = std::move(text);
    request.groupRecord = group->getFirstRecordNumber();
    return Status::ok;
}

Status PFFormattedAnalysisObject::placementGroup(GroupAccessorPtr& placement) const
{
    placement.reset();
    const PFFormattedSection* section = getSection();
    DSDataSourceBase* source = section ? section->getDataSource() : nullptr;
    const RDAnalysisObject* analysis = getReportObject().asAnalysis();
    const RDValueGridDefinitionBase* grid = analysis ? analysis->getValueGridDefinition() : nullptr;
    // A missing source or grid is no error, so callers must test the placement for null.
    if (!source || !grid)
        return Status::ok;
    // A negative level counts as 0; cast without the clamp, -1 would ask for level 65535.
    return source->getGroupNodeAt(static_cast<std::uint16_t>(std::max<std::int16_t>(grid->getLevel(), 0)),
                                  section->getCurrentRecordNumber(), placement);
}

bool PFFormattedAnalysisObject::takeTip(const std::wstring& tip)
{
    // A second "North" in a row answers false. A caller that passes an empty tip when a point has
    // none, as the chart does, makes the next "North" count as new.
    if (tip == m_lastTip)
        return false;
    m_lastTip = tip;
    return true;
}

} // namespace zentyr
