/*
 * Asks the loaded manager for the state of one library by its name, keeps the bytes uninterpreted,
 * and later hands them back under the same name. The same name and bytes can be written to a
 * record stream and read from it or from a legacy archive. Both readers share one helper, because
 * name, size and bytes follow each other in the same order in either form.
 */
#include "formula/userfunctions/FLUserLibraryState.h"

#include "formula/userfunctions/UFManagerLibrary.h"
#include "formula/userfunctions/UserFunctions.h"
#include "formula/variables/VariableRecords.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

template <typename Stream>
Status readNameAndBytes(Stream& stream, std::wstring& name, std::vector<std::byte>& bytes)
{
    std::uint32_t size = 0;
    RETURN_IF_ERROR(stream.read(name, size));
    return stream.readBytes(bytes, size);
}

} // namespace

Status FLUserLibraryState::fetch(UFJob job)
{
    const void* state = nullptr;
    std::uint32_t size = 0;
    if (const UFManagerLibrary* manager = UFManagerLibrary::instance())
        RETURN_IF_ERROR(reportUserResult(manager->saveState(job, m_name.c_str(), &state, &size)));
    const auto* bytes = static_cast<const std::byte*>(state);
    // A null state gives an empty copy whatever the size says. That is also the outcome without a
    // manager, so an earlier copy never outlives a successful fetch.
    m_data.assign(bytes, bytes ? bytes + size : bytes);
    return Status::ok;
}

Status FLUserLibraryState::restore(UFJob job) const
{
    const UFManagerLibrary* manager = UFManagerLibrary::instance();
    // An empty copy is not passed on, so the library is not called at all.
    if (!manager || m_data.empty())
        return Status::ok;
    return reportUserResult(manager->restoreState(job, m_name.c_str(), m_data.data()));
}

Status FLUserLibraryState::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(VariableRecord::libraryState, m_name, asDWord(m_data.size()), std::span(m_data));
}

Status FLUserLibraryState::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(VariableRecord::libraryState, [&] { return readNameAndBytes(stream, m_name, m_data); });
}

Status FLUserLibraryState::readArchive(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(VariableRecord::legacyVersion));
    return readNameAndBytes(archive, m_name, m_data);
}

} // namespace zentyr
