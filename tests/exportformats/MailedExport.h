// An export sent by mail through the tests' own mail client (tests/export/job/DefaultMailClient.h), which records
// the mail and copies its attachments beside the record.
#pragma once

#include "tests/export/job/DefaultMailClient.h"
#include "tests/exportformats/ExportFormatFixtures.h"

#include <functional>
#include <string>

namespace zentyr::test {

/// Exports the report in the format of that type to a mail to one recipient, with its options set by `set`; the
/// record of the mail, in `folder`, whose attachments are the record's name with ".1", ".2", ... after it.
inline std::wstring mailedExport(RDReportDocument& document, std::int32_t formatType, const TempFolder& folder,
                                 const std::function<void(DSExportOptions&)>& set)
{
    constexpr std::int32_t toMail = 2;
    const DefaultMailClient client;
    const std::wstring record = client.recordIn(folder);
    EXPECT_HRESULT_SUCCEEDED(exportWith(document, formatType, L"", [&](DSExportOptions& options) {
        EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(toMail));
        options.mailToList = L"ana@example.com";
        set(options);
    })) << errorChainText();
    return record;
}

} // namespace zentyr::test
