// The records of a report's definition as the next save would write them, in hexadecimal, so that two reports can be
// compared record for record: the stored form of a report file is packed with a key of each save, which these are not.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <string>

namespace zentyr::test {

/// All but the definition's first record, which notes whether its links have been resolved since it was made. The
/// document needs a storage (it was opened from a file, or a copy), for the records name the tables kept there.
inline std::string definitionRecordsOf(RDReportDocument& document)
{
    const auto write = [&](CSRecordStream& stream) { return document.getReportDefinition()->writeRecords(stream); };
    const auto bytes = storedRecords(write, {.prefixedStrings = true}, &document);
    document.getReportDefinition()->getDatabaseDefinition()->endSessionSave();
    std::size_t start = 0;
    const auto skipFirst = [&](CSRecordStream& stream) {
        RecordHeader header;
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        RETURN_IF_ERROR(stream.closeRecord());
        start = stream.tell();
        return stream.seekTo(0, SeekOrigin::end);
    };
    EXPECT_OK(loadRecords(bytes, skipFirst));
    return toHex(std::span(bytes).subspan(start));
}

} // namespace zentyr::test
