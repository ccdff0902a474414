/*
 * Wraps a caller's record callback in one numbered document stream. The writer puts a header
 * before the callback's records; the reader accepts a stream with or without one. Both run the
 * callback inside a lambda, so an early error return still reaches the cleanup after it.
 */
#include "grids/GridStreams.h"

#include "document/RDReportDocument.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr std::uint16_t gridStreamVersion = 0x700;

} // namespace

Status writeGridStream(RDReportDocument& document, const wchar_t* baseName, std::uint32_t number,
                       const std::function<Status(CSRecordStream&)>& write)
{
    std::unique_ptr<CSOleStreamFile> file = document.openStream(number, StorageMode::create, baseName);
    if (!file)
        return Status::memoryFull;
    Status status = [&] {
        CSRecordStream stream(*file, gridStreamVersion);
        stream.setDocument(&document);
        RETURN_IF_ERROR(stream.writeHeader());
        RETURN_IF_ERROR(write(stream));
        return stream.finishWrite();
    }();
    // Runs even after a failed write; a closing error counts only if all before it succeeded, so
    // the first failure is returned.
    if (const Status closing = file->close(); succeeded(status))
        status = closing;
    if (failed(status)) {
        file.reset();
        document.removeStream(number, baseName);
    }
    return status;
}

Status readGridStream(RDReportDocument& document, const wchar_t* baseName, std::uint32_t number, bool& found,
                      const std::function<Status(CSRecordStream&)>& read)
{
    std::unique_ptr<CSOleStreamFile> file = document.openStream(number, StorageMode::read, baseName);
    found = file != nullptr;
    // A missing stream is no error: callers must check found to tell it from an empty read.
    if (!file)
        return Status::ok;
    const Status status = [&] {
        CSRecordStream stream(*file, gridStreamVersion);
        stream.setDocument(&document);
        bool hasHeader = false;
        RETURN_IF_ERROR(stream.isHeaderNext(hasHeader));
        if (hasHeader)
            RETURN_IF_ERROR(stream.readHeader());
        const Status reading = read(stream);
        if (hasHeader)
            stream.finishRead();
        return reading;
    }();
    // The file is let go before its stream is removed, also after a failed read.
    file.reset();
    document.removeStream(number, baseName);
    return status;
}

} // namespace zentyr
