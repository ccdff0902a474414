#include "designer/commands/grids/RDOlapGridSnapshot.h"

#include "model/olap/OlapAxisBinding.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// The image holds no slice field list: the section heading that would take it keeps none of its own.
constexpr std::uint16_t noSliceFieldList = 0;

Status readLists(CSArchive& archive, SliceConditions& conditions, OlapGridFieldEntries& entries, IOlapObject* view,
                 RDFieldManager& fields)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    ComPtr<IOlapDimensions> slicer;
    if (count > 0 && view)
        RETURN_IF_ERROR(getAxisDimensions(*view, OlapAxisNumber::slicer, slicer));
    for (std::uint16_t i = 0; i < count; ++i) {
        auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
        RETURN_IF_ERROR(condition->loadFromArchive(archive, fields));
        if (slicer) {
            ComPtr<IOlapDimension> dimension;
            RETURN_IF_ERROR(findEngineItemByName(condition->getDimensionKey(), *slicer, dimension));
            condition->setEngineDimension(dimension.get());
        }
        conditions.push_back(std::move(condition));
    }
    std::uint16_t sliceFieldList = 0;
    RETURN_IF_ERROR(archive.read(sliceFieldList));
    if (sliceFieldList != noSliceFieldList)
        return Status::notSupported;
    RETURN_IF_ERROR(archive.read(count));
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<RDOlapGridFieldEntry>();
        RETURN_IF_ERROR(entry->loadFromArchive(archive, fields));
        entries.push_back(std::move(entry));
    }
    return Status::ok;
}

} // namespace

void RDOlapGridSnapshot::clear()
{
    m_image.clear();
    m_view = nullptr;
}

Status RDOlapGridSnapshot::captureFromLists(const SliceConditions& conditions, const OlapGridFieldEntries& entries,
                                            IOlapObject* view)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    std::uint16_t count = 0;
    for (const auto& condition : conditions)
        count += condition ? 1 : 0;
    RETURN_IF_ERROR(archive.write(count));
    for (const auto& condition : conditions)
        if (condition)
            RETURN_IF_ERROR(condition->storeToArchive(archive));
    RETURN_IF_ERROR(archive.write(noSliceFieldList));
    count = 0;
    for (const auto& entry : entries)
        count += entry ? 1 : 0;
    RETURN_IF_ERROR(archive.write(count));
    for (const auto& entry : entries)
        if (entry)
            RETURN_IF_ERROR(entry->storeToArchive(archive));
    RETURN_IF_ERROR(archive.close());
    m_image = file.detach();
    m_view = view;
    return Status::ok;
}

Status RDOlapGridSnapshot::restoreToLists(SliceConditions& conditions, OlapGridFieldEntries& entries,
                                          ComPtr<IOlapObject>& view, RDFieldManager& fields) const
{
    if (m_image.empty())
        return Status::ok;
    CSMemFile file(m_image);
    CSArchive archive(file, ArchiveMode::load);
    SliceConditions readConditions;
    OlapGridFieldEntries readEntries;
    RETURN_IF_ERROR(readLists(archive, readConditions, readEntries, m_view.get(), fields));
    conditions = std::move(readConditions);
    entries = std::move(readEntries);
    view = m_view;
    return Status::ok;
}

} // namespace zentyr
