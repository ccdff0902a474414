#include "tests/stress/LegacySeeds.h"

#include "document/legacy/LegacyReportFiles.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/LegacyReportRecords.h"

namespace zentyr::stress {

bool makeVersion4Report(const std::wstring& path)
{
    test::LegacyReport report;
    report.sectionCount = 5;
    report.title = "Sales";
    report.comments = "By region";
    report.recordSelection = "{Orders.Amount} > 100";
    report.hasPrinterNames = true;
    report.hasPrinterSettings = true;
    report.hasMargins = true;
    const test::TaggedRecords records = report.records();
    const std::vector<std::uint8_t>& bytes = records.bytes();

    ComPtr<IStorage> storage;
    CSOleStreamFile contents;
    return succeeded(createCompoundFile(path, storage)) &&
           succeeded(contents.createStream(*storage, legacyContentsStreamName)) &&
           succeeded(contents.write(bytes.data(), bytes.size())) && succeeded(contents.close()) &&
           SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

} // namespace zentyr::stress
