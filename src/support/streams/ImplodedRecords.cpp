#include "support/streams/ImplodedRecords.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/CSStatusSink.h"
#include "support/streams/CSTLVFile.h"
#include "support/system/ImplodeLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <windows.h>

namespace zentyr {
namespace {

/// The packed bytes read by the expansions into files of this process, for their progress reports.
std::atomic<std::uint32_t> packedBytesRead{0};
constexpr DWORD progressInterval = 500;

/// Expands one record's packed data into the target at its position.
bool explodeData(std::span<const std::uint8_t> packed, CSFileBase& target)
{
    CSMemFile source(std::as_bytes(packed));
    return CSImplodeStream(&source, &target).explode();
}

} // namespace

bool readImplodedRecord(CSTLVFile& file, std::uint16_t tag, std::span<std::uint8_t> buffer, std::uint16_t& length)
{
    length = 0;
    const auto capacity = static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), implodedRecordSize));
    return file.tryReadRecord(tag, buffer.data(), capacity, length);
}

bool explodeRecordToStream(CSTLVFile& file, std::uint16_t tag, CSFileBase& target, CSStatusSink* sink,
                           std::uint32_t progressId, bool reset)
{
    if (!loadImplodeLibrary())
        return false;
    if (reset)
        packedBytesRead = 0;
    std::vector<std::uint8_t> input(implodedRecordSize);
    DWORD lastReport = GetTickCount();
    bool anyRead = false;
    for (;;) {
        std::uint16_t length = 0;
        if (!readImplodedRecord(file, tag, input, length))
            return anyRead;
        anyRead = true;
        packedBytesRead += length;
        if (sink && GetTickCount() - lastReport >= progressInterval) {
            lastReport = GetTickCount();
            sink->onProgress(packedBytesRead, 0, progressId);
        }
        if (length == 0)
            return true;
        if (!explodeData(std::span(input).first(length), target))
            return false;
    }
}

bool explodeRecordToBuffer(CSTLVFile& file, std::uint16_t tag, std::span<std::uint8_t> buffer, std::uint32_t& length)
{
    length = 0;
    if (!loadImplodeLibrary())
        return false;
    std::vector<std::uint8_t> input(implodedRecordSize);
    std::uint16_t packedLength = 0;
    if (!readImplodedRecord(file, tag, input, packedLength))
        return false;
    CSMemFile expanded;
    if (!explodeData(std::span(input).first(packedLength), expanded) || expanded.bytes().size() > buffer.size())
        return false;
    std::memcpy(buffer.data(), expanded.bytes().data(), expanded.bytes().size());
    length = static_cast<std::uint32_t>(expanded.bytes().size());
    return true;
}

} // namespace zentyr
