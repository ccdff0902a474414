#include "document/legacy/LegacyCrossTabs.h"

#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "fields/SummaryKey.h"
#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "support/NotBuiltYet.h"
#include "support/drawing/NoBackColour.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The cell margins of a converted grid, in place of those of a new one.
constexpr Twips legacyCellHorizontalMargin = 60;
constexpr Twips legacyCellVerticalMargin = 7;

RDArea& footerOfGrid(const RDReportDefinition& definition)
{
    const std::uint16_t groups = definition.getGroupCount();
    RDAreaPair* pair = definition.getReportAreaPair();
    if (groups > 0)
        pair = definition.getGroupAreaPair(groups - 1u);
    return *pair->getFooterArea();
}

} // namespace

LegacyCrossTabs::LegacyCrossTabs(RDLegacyReportReader& reader, RDReportDefinition& definition)
    : m_reader(reader), m_definition(definition)
{}

LegacyCrossTabs::~LegacyCrossTabs() = default;

RDCrossTabObject* LegacyCrossTabs::crossTab() const
{
    if (!m_scratch || m_scratch->objects().empty())
        return nullptr;
    return dynamic_cast<RDCrossTabObject*>(m_scratch->objects().front().get());
}

Status LegacyCrossTabs::read(CSTLVFile& file, const ApplyOptions& applyOptions)
{
    LegacyCrossTabRecord record;
    RETURN_IF_ERROR(readLegacyCrossTabRecord(file, record));
    if (m_scratch)
        return reportError(FileError::invalidTlvRecord);
    m_scratch = RDSection::create(*m_definition.getReportAreaPair()->getFooterArea(), 0);
    if (!m_scratch)
        return reportError(Status::memoryFull);
    if (!record.hasSectionOptions)
        return notBuiltYet("the cross-tabs of the oldest reports, held in cells");
    const auto& options = record.sectionOptions;
    applyOptions(*m_scratch, {.visible = options[0],
                              .newPageBefore = options[1],
                              .newPageAfter = options[2],
                              .keepTogether = options[3],
                              .eachLineASection = options[4],
                              .resetPageNumberAfter = options[5],
                              .printAtBottomOfPage = options[6]});

    auto made = std::make_unique<RDCrossTabObject>(*m_scratch);
    RDAdornmentType border = made->getAdornment();
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::noLine;
    border.dropShadow = false;
    border.backColour = noBackColour;
    border.borderColour = RGB(0, 0, 0);
    RETURN_IF_ERROR(made->setAdornment(border));
    made->setPosition({record.hasSectionOptions ? 0 : record.left, 0});
    RDCrossTabObject& grid = static_cast<RDCrossTabObject&>(m_scratch->addObject(std::move(made)));
    return readFieldAxes(file, grid, record.columnCount, record.rowCount);
}

Status LegacyCrossTabs::readFieldAxes(CSTLVFile& file, RDCrossTabObject& grid, std::uint16_t columns,
                                      std::uint16_t rows)
{
    const auto readField = [&](RDFieldDefinition*& field) -> Status {
        std::wstring name;
        RETURN_IF_ERROR(m_reader.readFieldReference(file, field, name));
        return field ? Status::ok : reportError(FileError::invalidTlvRecord);
    };
    RDFieldDefinition* summarised = nullptr;
    RETURN_IF_ERROR(readField(summarised));
    for (std::uint16_t column = 0; column < columns; ++column) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(readField(field));
        RETURN_IF_ERROR(grid.addColumn(*field));
    }
    for (std::uint16_t row = 0; row < rows; ++row) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(readField(field));
        RETURN_IF_ERROR(grid.addRow(*field));
    }
    return grid.addSummarizedField({.field = summarised, .operation = SummaryOperation::sum});
}

RDSection& LegacyCrossTabs::addGridSection()
{
    RDArea& area = footerOfGrid(m_definition);
    std::unique_ptr<RDSection> made = RDSection::create(area, 0);
    if (!made)
        throw std::bad_alloc();
    return m_definition.insertSection(std::move(made));
}

void LegacyCrossTabs::takeVisibility(RDSection& section) const
{
    RDArea& area = *section.getArea();
    const bool scratchVisible = m_scratch->getSectionOptions().visible;
    std::size_t objects = 0;
    for (const auto& each : area.sections())
        objects += each->getObjectCount();
    RDSectionOptions& areaOptions = area.getOptions();
    if (area.getSectionCount() == 1 || objects == 1) {
        areaOptions.showArea = scratchVisible;
        return;
    }
    const auto setVisible = [](RDSection& each, bool visible) {
        RDSectionOptionsInstance options = each.getSectionOptions();
        options.visible = visible;
        each.setSectionOptions(options);
    };
    if (areaOptions.showArea) {
        if (!scratchVisible)
            setVisible(section, false);
    } else if (scratchVisible) {
        for (const auto& each : area.sections())
            setVisible(*each, each.get() == &section);
        areaOptions.showArea = true;
    }
}

Status LegacyCrossTabs::finish()
{
    RDCrossTabObject* grid = crossTab();
    if (!grid)
        return Status::ok;
    RDSection& section = addGridSection();
    std::unique_ptr<RDReportObject> moved = m_scratch->removeObject(*grid);
    const TwipsRect rect = moved->getRect();
    m_definition.insertObject(std::move(moved), section, rect, 0);

    const RDSectionOptionsInstance& scratch = m_scratch->getSectionOptions();
    RDSectionOptionsInstance options = section.getSectionOptions();
    options.newPageBefore = scratch.newPageBefore;
    options.keepTogether = scratch.keepTogether;
    options.suppressIfBlank = scratch.suppressIfBlank;
    options.resetPageNumberAfter = scratch.resetPageNumberAfter;
    if (section.getAreaPairKind() != AreaPairKind::report) {
        options.printAtBottomOfPage = scratch.printAtBottomOfPage;
        options.newPageAfter = scratch.newPageAfter;
    }
    section.setSectionOptions(options);
    takeVisibility(section);

    for (RDGridCell* cell : grid->getDefinition()->cells()) {
        cell->setHorizontalMargin(legacyCellHorizontalMargin);
        cell->setVerticalMargin(legacyCellVerticalMargin);
    }
    grid->recalcLayout();
    Twips bottom = 0;
    for (const auto& object : section.objects())
        bottom = std::max(bottom, object->getRect().bottom);
    m_definition.setSectionHeight(section, bottom, true);
    m_scratch.reset();
    return Status::ok;
}

} // namespace zentyr
