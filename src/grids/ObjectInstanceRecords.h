// The record forms of object instances in the report's "ObjectInstancesStream": the key that every stored instance
// ends with, and the reader that makes an instance of the kind whose records come next.
//
// Key, record 69 (version 0x701): locator words 0 and 1 (16 each); the number of group sort values (16) and each
// (32); the number of group value texts (16) and each; the data source's index in the report's data source manager
// (16); locator words 2 to 5 (16 each; older keys end before them, and read as 0xFFFF).
//
//     std::unique_ptr<DSObjectInstance> instance;
//     RETURN_IF_ERROR(readObjectInstance(stream, places, instance)); // a chart's (76), a map's (70), an OLAP grid's
//     (120)
#pragma once

#include "grids/DSObjectInstance.h"
#include "support/streams/CSRecordStream.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::InstanceRecord {

inline constexpr std::uint16_t version = 0x0701;
/// Where every search for a record of the stream gives up.
inline constexpr std::uint16_t streamEnd = 2;

inline constexpr RecordType key{69, version, LengthWidth::dword, 69};
inline constexpr RecordType map{70, version, LengthWidth::dword, streamEnd};
inline constexpr RecordType mapEnd{71, version, LengthWidth::none, streamEnd};
inline constexpr RecordType chart{76, version, LengthWidth::dword, streamEnd};
inline constexpr RecordType chartEnd{77, version, LengthWidth::none, streamEnd};
inline constexpr RecordType olapGrid{120, version, LengthWidth::dword, streamEnd};
inline constexpr RecordType olapGridEnd{121, version, LengthWidth::none, streamEnd};

} // namespace zentyr::InstanceRecord

namespace zentyr {

/// A count (16) and the texts, in a record stream or an archive.
template <class Stream>
Status writeTextList(Stream& stream, const std::vector<std::wstring>& texts)
{
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(texts.size())));
    for (const std::wstring& text : texts)
        RETURN_IF_ERROR(stream.writeString(text));
    return Status::ok;
}

template <class Stream>
Status readTextList(Stream& stream, std::vector<std::wstring>& texts)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readWord(count));
    texts.clear();
    // The count comes from the file: each text is read before the next is made.
    for (std::uint16_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(stream.readString(texts.emplace_back()));
    return Status::ok;
}

Status writeObjectInstanceKey(CSRecordStream& stream, const DSObjectInstanceKey& key, const ReportKeyPlaces& places);

/// The key's archive form: the number of group sort values (16) and each (32), the number of group value texts (16)
/// and each. Read back, the key names `object` and the report's first data source.
Status writeObjectInstanceKey(CSArchive& archive, const DSObjectInstanceKey& key);
Status readObjectInstanceKey(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places,
                             DSObjectInstanceKey& key);
/// A key whose data source index lies outside the report's list names no data source; one whose object is not found
/// is Status::notSupported.
Status readObjectInstanceKey(CSRecordStream& stream, const ReportKeyPlaces& places, DSObjectInstanceKey& key);

/// An instance of the kind whose record comes next, read whole; Status::notSupported for a record of another kind.
Status readObjectInstance(CSRecordStream& stream, const ReportKeyPlaces& places,
                          std::unique_ptr<DSObjectInstance>& instance);

} // namespace zentyr
