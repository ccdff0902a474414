// RDFieldManager: the fields of OLAP grids, and their references in snapshots.
#include "fields/RDFieldManager.h"

#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "fields/kinds/RDOlapGridSummaryFieldDefinition.h"

#include <algorithm>

namespace zentyr {

// Finds the dimension or makes it, so asking twice with the same arguments gives the same field. A
// given uniqueName decides the match alone, and name then serves just for a field that has to be
// made. Without a uniqueName, the plain name is compared.
RDOlapDimensionFieldDefinition& RDFieldManager::getOlapDimensionField(RDOlapCubeInfo* cube, std::wstring_view name,
                                                                      const std::optional<std::wstring>& uniqueName)
{
    for (RDFieldDefinition* field : fieldsOfKind(FieldKind::olapDimension)) {
        auto* dimension = static_cast<RDOlapDimensionFieldDefinition*>(field);
        const bool sameName =
            uniqueName ? dimension->getDimensionUniqueName() == uniqueName : dimension->getDimensionName() == name;
        // The cube is compared by address, so dimensions of the same name in two cubes remain two
        // fields.
        if (dimension->getCubeInfo() == cube && sameName)
            return *dimension;
    }
    return adoptField(std::make_unique<RDOlapDimensionFieldDefinition>(this, cube, std::wstring(name), uniqueName));
}

// A level is known by the address of its dimension field and its generation number: generations 1
// and 2 of one dimension are two fields, while a second request for generation 1 returns the first
// field.
RDOlapGenerationFieldDefinition& RDFieldManager::getOlapGenerationField(RDOlapDimensionFieldDefinition& dimension,
                                                                        std::int16_t generation)
{
    for (RDFieldDefinition* field : fieldsOfKind(FieldKind::olapGeneration)) {
        auto* level = static_cast<RDOlapGenerationFieldDefinition*>(field);
        if (level->getDimensionField() == &dimension && level->getGeneration() == generation)
            return *level;
    }
    return adoptField(std::make_unique<RDOlapGenerationFieldDefinition>(this, &dimension, generation));
}

RDOlapGridSummaryFieldDefinition& RDFieldManager::getOlapGridSummaryField()
{
    // The manager makes one grid summary field at the first request and hands out the front of the
    // list from then on.
    const auto& existing = fieldsOfKind(FieldKind::olapGridSummary);
    if (!existing.empty())
        return static_cast<RDOlapGridSummaryFieldDefinition&>(*existing.front());
    return adoptField(std::make_unique<RDOlapGridSummaryFieldDefinition>(this));
}

// An unknown field gives the number of dimensions, an index that olapDimensionFieldAt answers with
// nullptr. With three dimensions, a stranger gives 3, and index 3 gives nullptr.
std::size_t RDFieldManager::indexOfOlapDimensionField(const RDOlapDimensionFieldDefinition* field) const
{
    const auto& dimensions = fieldsOfKind(FieldKind::olapDimension);
    return static_cast<std::size_t>(std::ranges::find(dimensions, field) - dimensions.begin());
}

RDOlapDimensionFieldDefinition* RDFieldManager::olapDimensionFieldAt(std::size_t index) const
{
    const auto& dimensions = fieldsOfKind(FieldKind::olapDimension);
    return index < dimensions.size() ? static_cast<RDOlapDimensionFieldDefinition*>(dimensions[index]) : nullptr;
}

} // namespace zentyr
