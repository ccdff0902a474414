#include "database/DBDatabaseDefinition.h"

#include "support/NotBuiltYet.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType databaseRecord{.tag = 351, .version = 0x0700};
constexpr int queryOptionGroupCount = 3;

} // namespace

Status DBDatabaseDefinition::storeDatabaseInformation(CSRecordStream& stream) const
{
    constexpr std::uint16_t none = 0;
    constexpr std::wstring_view noText;
    RETURN_IF_ERROR(stream.beginRecord(databaseRecord));
    RETURN_IF_ERROR(stream.write(none, none)); // Tables and links.
    for (int group = 0; group < queryOptionGroupCount; ++group)
        RETURN_IF_ERROR(stream.write(none, noText, noText));
    RETURN_IF_ERROR(stream.write(noText, none, none, none)); // Query text, value lists, link switch, hidden tables.
    return stream.endRecord();
}

Status DBDatabaseDefinition::loadFromStorage(CSRecordStream& stream)
{
    std::uint16_t tableCount = 0;
    RETURN_IF_ERROR(stream.readRecord(databaseRecord, tableCount));
    return tableCount == 0 ? Status::ok : notBuiltYet("DBDatabaseDefinition::loadFromStorage");
}

} // namespace zentyr
