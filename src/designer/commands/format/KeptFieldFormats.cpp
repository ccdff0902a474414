/*
 * Turns field formats into archive bytes and back, with the places of their formulas beside them.
 * Slots are matched to objects by index alone, which is why both calls need the same objects in
 * the same order. Each call builds its results in a local vector first: keeping commits only when
 * every format has been stored, and giving back loads every format before it sets the first one.
 */
#include "designer/commands/format/KeptFieldFormats.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"

#include <memory>

namespace zentyr {

Status KeptFieldFormats::keep(RDFieldManager& fields, std::span<RDFieldObject* const> objects)
{
    m_formats.clear();
    std::vector<Kept> formats(objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const RDFieldFormat* format = objects[index] ? objects[index]->getFieldFormatOptions() : nullptr;
        if (!format)
            continue;
        if (!saveSnapshot([&](CSArchive& archive) { return format->storeToArchive(archive); }, formats[index].bytes))
            return Status::memoryFull;
        formats[index].formulaPlaces = formattingFormulaPlaces(*format, fields);
    }
    m_formats = std::move(formats);
    return Status::ok;
}

Status KeptFieldFormats::giveBack(RDFieldManager& fields, std::span<RDFieldObject* const> objects)
{
    if (objects.size() != m_formats.size())
        return Status::notSupported;
    std::vector<std::unique_ptr<RDFieldFormat>> formats(objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index) {
        Kept& kept = m_formats[index];
        const bool hasFormat = objects[index] && objects[index]->getFieldFormatOptions();
        // Refuses when only one side has a format: bytes kept but no format now, or a format now
        // but no bytes kept. Both or neither may go on.
        if (kept.bytes.empty() != !hasFormat)
            return Status::notSupported;
        if (kept.bytes.empty())
            continue;
        formats[index] = std::make_unique<RDFieldFormat>();
        RETURN_IF_ERROR(loadSnapshot(
            kept.bytes, [&](CSArchive& archive) { return formats[index]->loadFromArchive(archive, fields); }));
    }
    // Each format takes its formulas at the end of the report's; they go back to their places together, the lowest
    // place first, so that none is moved by another's coming back after it.
    FormulaPlaceRestore places;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!formats[index])
            continue;
        RETURN_IF_ERROR(objects[index]->setFieldFormat(*formats[index]));
        // The formulas are read from the format that the object now holds, not from the loaded
        // one, which is destroyed when this call ends.
        places.add(*objects[index]->getFieldFormatOptions(), m_formats[index].formulaPlaces, fields);
    }
    places.apply(fields);
    return Status::ok;
}

} // namespace zentyr
