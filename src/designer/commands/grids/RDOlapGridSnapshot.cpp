/*
 * Turns a grid's slice conditions, heading settings and field entries into bytes and builds fresh
 * objects from them again. Both captures write through capture() and writeList(); both restores go
 * through restore(), which reads the conditions first, because the heading settings are read
 * against them, and leaves the rest to a function of the caller. Reading has to follow the order
 * of writing exactly. The image does not record which of its two forms it has, so each restore
 * must be paired with the capture of its form; only with a zero heading flag are the two alike.
 */
#include "designer/commands/grids/RDOlapGridSnapshot.h"

#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// A word of how many there are, then each in its archive form.
template <class List>
Status writeList(CSArchive& archive, const List& list)
{
    // Null items are left out of the count and of the second pass alike, so the reader finds as
    // many items as the word promises: a list of A, null, B gives 2, then A and B.
    std::uint16_t count = 0;
    for (const auto& each : list)
        count += each ? 1 : 0;
    RETURN_IF_ERROR(archive.write(count));
    for (const auto& each : list)
        if (each)
            RETURN_IF_ERROR(each->storeToArchive(archive));
    return Status::ok;
}

/// Each condition bound to the dimension of its key on the view's slicer.
Status readConditionList(CSArchive& archive, SliceConditions& conditions, IOlapObject* view, RDFieldManager& fields)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    for (std::uint16_t i = 0; i < count; ++i) {
        auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
        RETURN_IF_ERROR(condition->loadFromArchive(archive, fields));
        conditions.push_back(std::move(condition));
    }
    // Without a view the conditions stay unbound, and without conditions the slicer is not asked
    // for.
    if (conditions.empty() || !view)
        return Status::ok;
    ComPtr<IOlapDimensions> slicer;
    RETURN_IF_ERROR(getAxisDimensions(*view, OlapAxisNumber::slicer, slicer));
    for (const auto& condition : conditions) {
        ComPtr<IOlapDimension> dimension;
        // An ok status can still come with a null `dimension`, hence the separate test below.
        RETURN_IF_ERROR(findEngineItemByName(condition->getDimensionKey(), *slicer, dimension));
        // A slice of a dimension that the slicer no longer holds would select nothing.
        if (!dimension)
            return reportError(OlapError::dimensionNotFound);
        condition->setEngineDimension(dimension.get());
    }
    return Status::ok;
}

// Reads what writeList() wrote for field entries, which need no binding to the view. After a
// failure the entries read so far remain in `entries`; restore() passes a list of its own, so the
// caller's is not affected.
Status readEntryList(CSArchive& archive, OlapGridFieldEntries& entries, RDFieldManager& fields)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<RDOlapGridFieldEntry>();
        RETURN_IF_ERROR(entry->loadFromArchive(archive, fields));
        entries.push_back(std::move(entry));
    }
    return Status::ok;
}

/// Writes the form into memory that the snapshot then owns.
template <class Write>
Status capture(std::vector<std::byte>& image, Write write)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    RETURN_IF_ERROR(write(archive));
    RETURN_IF_ERROR(archive.close());
    // Assigned last, so a failed write or close leaves the earlier image as it was.
    image = file.detach();
    return Status::ok;
}

} // namespace

// Once cleared, a snapshot still restores with an ok status, but leaves the caller's conditions,
// entries and view as they were.
void RDOlapGridSnapshot::clear()
{
    m_image.clear();
    m_view = nullptr;
}

Status RDOlapGridSnapshot::captureFromLists(const SliceConditions& conditions,
                                            const RDOlapSliceFieldList* headingFields,
                                            const OlapGridFieldEntries& entries, IOlapObject* view)
{
    RETURN_IF_ERROR(capture(m_image, [&](CSArchive& archive) {
        RETURN_IF_ERROR(writeList(archive, conditions));
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(headingFields ? 1 : 0)));
        if (headingFields)
            RETURN_IF_ERROR(headingFields->store(archive, conditions));
        return writeList(archive, entries);
    }));
    // Changed only after the image was written, so that after a failure the old image and the old
    // view still belong together.
    m_view = view;
    return Status::ok;
}

Status RDOlapGridSnapshot::captureFromGrid(const RDOlapGridObject& grid, bool withHeading)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    // A grid that has no heading is written like one captured without it: the flag is 0 and the
    // field entries follow directly.
    const RDOlapGridSectionHeadingObject* heading = withHeading ? grid.getHeading() : nullptr;
    RETURN_IF_ERROR(capture(m_image, [&](CSArchive& archive) {
        RETURN_IF_ERROR(writeList(archive, definition.sliceConditions()));
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(heading ? 1 : 0)));
        if (heading)
            RETURN_IF_ERROR(heading->store(archive));
        return writeList(archive, definition.fieldEntries());
    }));
    m_view = definition.viewpoint();
    return Status::ok;
}

/// Reads the slice conditions and then the rest of the image; the conditions, the field entries and the view are
/// handed out only once all of it could be read.
template <class ReadRest>
Status RDOlapGridSnapshot::restore(SliceConditions& conditions, OlapGridFieldEntries& entries,
                                   ComPtr<IOlapObject>& view, RDFieldManager& fields, ReadRest readRest) const
{
    if (m_image.empty())
        return Status::ok;
    // Reads from m_image without using it up, so one snapshot can serve undo and redo repeatedly.
    CSMemFile file(m_image);
    CSArchive archive(file, ArchiveMode::load);
    SliceConditions readConditions;
    OlapGridFieldEntries readEntries;
    RETURN_IF_ERROR(readConditionList(archive, readConditions, m_view.get(), fields));
    RETURN_IF_ERROR(readRest(archive, readConditions, readEntries));
    // Nothing after this point can return an error, so the three results change together. What the
    // caller's lists held before is replaced, not added to.
    conditions = std::move(readConditions);
    entries = std::move(readEntries);
    view = m_view;
    return Status::ok;
}

Status RDOlapGridSnapshot::restoreToLists(SliceConditions& conditions,
                                          std::optional<RDOlapSliceFieldList>& headingFields,
                                          OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view,
                                          RDFieldManager& fields) const
{
    std::optional<RDOlapSliceFieldList> readFields;
    RETURN_IF_ERROR(restore(conditions, entries, view, fields,
                            [&](CSArchive& archive, const SliceConditions& read, OlapGridFieldEntries& readEntries) {
                                std::uint16_t hasFields = 0;
                                RETURN_IF_ERROR(archive.read(hasFields));
                                if (hasFields != 0)
                                    RETURN_IF_ERROR(readFields.emplace().load(archive, read));
                                return readEntryList(archive, readEntries, fields);
                            }));
    // An empty image gets here too and resets `headingFields`, although the other results then
    // stay untouched.
    headingFields = std::move(readFields);
    return Status::ok;
}

Status RDOlapGridSnapshot::restoreWithHeading(SliceConditions& conditions, RDOlapGridSectionHeadingObject* heading,
                                              OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view,
                                              RDFieldManager& fields) const
{
    // The heading is read in place, while the lists are held back until everything has been read.
    // If the image holds a heading but none is given, reading ends at the flag with an ok status,
    // and the caller's field entries are replaced by an empty list.
    return restore(conditions, entries, view, fields,
                   [&](CSArchive& archive, const SliceConditions& read, OlapGridFieldEntries& readEntries) {
                       std::uint16_t hasHeading = 0;
                       RETURN_IF_ERROR(archive.read(hasHeading));
                       if (heading && hasHeading == 0)
                           return reportError(Status::notSupported);
                       if (heading) {
                           // Read only to move the archive past the class that precedes the
                           // settings; its value is not used.
                           const RuntimeClass* storedClass = nullptr;
                           RETURN_IF_ERROR(archive.readClass(storedClass));
                           RETURN_IF_ERROR(heading->loadHeadingFromClipboard(archive, read));
                       }
                       // Without a heading to read into, the field entries follow the flag only where no heading does.
                       return heading || hasHeading == 0 ? readEntryList(archive, readEntries, fields) : Status::ok;
                   });
}

} // namespace zentyr
