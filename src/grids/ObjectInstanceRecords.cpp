/*
 * Stores and restores the key of an object instance in two forms, and builds the right kind of
 * instance from a record stream. The record form identifies the report object by six locator words
 * and the data source by an index, with ReportKeyPlaces translating in both directions. The
 * archive form leaves both out, so its reader must be handed the object. Both key readers gather
 * the lists in locals and change the caller's key only after the last read has succeeded.
 * readObjectInstance chooses a class by the tag of the next record and has the new object read
 * itself.
 */
#include "grids/ObjectInstanceRecords.h"

#include "grids/DSChartInstance.h"
#include "grids/DSMapInstance.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/ReportKeyPlaces.h"
#include "records/source/DSDataSource.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

/// The locator words that come before the key's lists; the others follow the data source's index.
constexpr std::size_t leadingLocatorWords = 2;
constexpr std::size_t locatorWords = 6;

} // namespace

Status DSObjectInstance::writeRecords(CSRecordStream& /*stream*/, const ReportKeyPlaces& /*places*/) const
{
    return reportError(Status::notSupported);
}

// readObjectInstance calls this through the base type, so a kind that is to be loaded from the
// stream must supply its own reading; this one only refuses.
Status DSObjectInstance::readRecords(CSRecordStream& /*stream*/, const ReportKeyPlaces& /*places*/)
{
    return reportError(Status::notSupported);
}

Status DSObjectInstance::writeArchive(CSArchive& /*archive*/) const
{
    return reportError(Status::notSupported);
}

Status DSObjectInstance::readArchive(CSArchive& /*archive*/, RDReportObject& /*object*/,
                                     const ReportKeyPlaces& /*places*/)
{
    return reportError(Status::notSupported);
}

Status writeObjectInstanceKey(CSArchive& archive, const DSObjectInstanceKey& key)
{
    // The count goes out as 16 bits, so a list may hold at most 65535 values.
    RETURN_IF_ERROR(archive.writeWord(static_cast<std::uint16_t>(key.getGroupSortValues().size())));
    for (const std::uint32_t value : key.getGroupSortValues())
        RETURN_IF_ERROR(archive.writeDWord(value));
    return writeTextList(archive, key.getGroupValueTexts());
}

Status readObjectInstanceKey(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places,
                             DSObjectInstanceKey& key)
{
    std::vector<std::uint32_t> values;
    std::vector<std::wstring> texts;
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.readWord(count));
    // The counts come from the archive: each entry is read before the next is made.
    for (std::uint16_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(archive.readDWord(values.emplace_back()));
    RETURN_IF_ERROR(readTextList(archive, texts));
    // The archive keeps no data source: the copy belongs to the report's first.
    key = DSObjectInstanceKey(&object, places.findDataSource(0));
    // The lists are set after the assignment above, which replaces the whole key and would discard
    // them.
    key.setGroupSortValues(std::move(values));
    key.setGroupValueTexts(std::move(texts));
    return Status::ok;
}

Status writeObjectInstanceKey(CSRecordStream& stream, const DSObjectInstanceKey& key, const ReportKeyPlaces& places)
{
    // A key without an object keeps 0xFFFF in all six words. Object and source are both looked up
    // before the record is begun, so a failed lookup writes nothing.
    std::uint16_t locator[locatorWords] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    if (key.getObject())
        RETURN_IF_ERROR(places.locateObject(*key.getObject(), locator));
    std::uint16_t source = 0;
    RETURN_IF_ERROR(places.indexOf(key.getDataSource(), source));

    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::key));
    for (std::size_t i = 0; i < leadingLocatorWords; ++i)
        RETURN_IF_ERROR(stream.writeWord(locator[i]));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(key.getGroupSortValues().size())));
    for (const std::uint32_t value : key.getGroupSortValues())
        RETURN_IF_ERROR(stream.writeLong(value));
    RETURN_IF_ERROR(writeTextList(stream, key.getGroupValueTexts()));
    // The source index stands between the two parts of the locator. With two sort values and one
    // text the record runs: words 0 and 1, 2, both values, 1, the text, the source, words 2 to 5.
    // The reader depends on exactly this order.
    RETURN_IF_ERROR(stream.writeWord(source));
    for (std::size_t i = leadingLocatorWords; i < locatorWords; ++i)
        RETURN_IF_ERROR(stream.writeWord(locator[i]));
    return stream.endRecord();
}

Status readObjectInstanceKey(CSRecordStream& stream, const ReportKeyPlaces& places, DSObjectInstanceKey& key)
{
    // The preset 0xFFFF is what words 2 to 5 keep when the record ends after the source index.
    std::uint16_t locator[locatorWords] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::vector<std::uint32_t> values;
    std::vector<std::wstring> texts;
    std::uint16_t source = 0;
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::key));
    for (std::size_t i = 0; i < leadingLocatorWords; ++i)
        RETURN_IF_ERROR(stream.readWord(locator[i]));
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readWord(count));
    // The counts come from the file: each entry is read before the next is made.
    for (std::uint16_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(stream.readLong(values.emplace_back()));
    RETURN_IF_ERROR(readTextList(stream, texts));
    RETURN_IF_ERROR(stream.readWord(source));
    if (stream.moreInRecord() > 0)
        for (std::size_t i = leadingLocatorWords; i < locatorWords; ++i)
            RETURN_IF_ERROR(stream.readWord(locator[i]));
    RETURN_IF_ERROR(stream.closeRecord());

    RDReportObject* object = nullptr;
    // The object is looked up before the first setter runs, so when it is not found the caller's
    // key stays as it was.
    RETURN_IF_ERROR(places.findReportObject(locator, object));
    key.setObject(object);
    key.setDataSource(places.findDataSource(source));
    key.setGroupSortValues(std::move(values));
    key.setGroupValueTexts(std::move(texts));
    return Status::ok;
}

Status readObjectInstance(CSRecordStream& stream, const ReportKeyPlaces& places,
                          std::unique_ptr<DSObjectInstance>& instance)
{
    // The caller's pointer is emptied first and filled only after a complete read, so any failure
    // leaves it null and never half read.
    instance.reset();
    RecordHeader header;
    // The header is only peeked at, because the instance made below reads its own records from the
    // start. A new kind needs a case in this switch.
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    std::unique_ptr<DSObjectInstance> made;
    switch (header.tag) {
    case InstanceRecord::chart.tag: made = std::make_unique<DSChartInstance>(); break;
    case InstanceRecord::map.tag: made = std::make_unique<DSMapInstance>(); break;
    case InstanceRecord::olapGrid.tag: made = std::make_unique<DSOlapGridInstance>(); break;
    default: return reportError(Status::notSupported);
    }
    RETURN_IF_ERROR(made->readRecords(stream, places));
    instance = std::move(made);
    return Status::ok;
}

} // namespace zentyr
