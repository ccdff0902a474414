// An export of a report through the record road as the export sink runs one: the real format module bound by its
// binder, the export model built and handed to InitExportFormat, and an engine fed through a sink of the test's own,
// which keeps the output files in memory.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/DSExportFormatLibrary.h"
#include "export/engine/DSExportEngine.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportModel.h"
#include "framework/ResourceStrings.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr::test {

class TestExportSink final : public DSExportEngineSink
{
public:
    DSExportFormatLibrary* library = nullptr;
    ExportFormatEntry entry{};
    ExportJob job = nullptr;
    ExportSinkKind sinkKind = ExportSinkKind::recordsFlat;
    bool cancelled = false;
    std::uint32_t recordsExported = 0;
    std::map<std::uint16_t, std::string> files;
    bool refuseWrites = false;

    DSExportFormatLibrary& formatLibrary() const override { return *library; }
    const ExportFormatEntry& formatEntry() const override { return entry; }
    ExportJob formatJob() const override { return job; }
    ExportSinkKind kind() const override { return sinkKind; }
    const CSObject* viewContext() const override { return nullptr; }
    bool isCancelledPumping() override { return cancelled; }
    bool isCancelled() const override { return cancelled; }
    void setCancelled(bool on) override { cancelled = on; }
    void setRecordsExported(std::uint32_t count) override { recordsExported = count; }
    std::int32_t openOutput(std::uint16_t fileIndex, std::uint32_t, std::uint32_t* granted) override
    {
        if (granted)
            *granted = 0;
        files[fileIndex].clear();
        return 0;
    }
    std::int32_t writeOutput(std::uint16_t fileIndex, const void* data, std::uint32_t length) override
    {
        if (refuseWrites)
            return 3;
        files[fileIndex].append(static_cast<const char*>(data), length);
        return 0;
    }
    Status ensureTotalPageCount(bool& counted) override
    {
        counted = false;
        return notBuiltYet("page production in the record road's test");
    }
    Status producePage(std::uint32_t, PageTarget, HANDLE, const EpfOptions&, PageProduction&) override
    {
        return notBuiltYet("page production in the record road's test");
    }
};

/// A report file's bytes written to `path` and opened, its table of orders moved to the SQLite file; null, with the
/// test failed, when either fails.
inline RefPtr<RDReportDocument> openedOnSqlite(std::span<const std::uint8_t> fileBytes, const std::wstring& path,
                                               const SqliteFixture& data)
{
    writeFileBytes(path, fileBytes);
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    if (failed(document->openDocument(path)) || failed(moveToSqlite(*document, data))) {
        ADD_FAILURE() << errorChainText();
        return nullptr;
    }
    return document;
}

/// The sink kind that the export sink gives a format entry of a module of version 0x0800 or later.
inline ExportSinkKind sinkKindOf(std::uint16_t formatKind)
{
    switch (static_cast<ExportFormatKind>(formatKind)) {
    case ExportFormatKind::records: return ExportSinkKind::records;
    case ExportFormatKind::pages: return ExportSinkKind::pages;
    case ExportFormatKind::reportFile: return ExportSinkKind::reportFile;
    case ExportFormatKind::recordsFlat: return ExportSinkKind::recordsFlat;
    case ExportFormatKind::pagesFlat: return ExportSinkKind::pagesGlobalMemory;
    default: return ExportSinkKind::recordsGeneral;
    }
}

/// The lines of an output, apart by `breakText`; a last line without one counts too.
inline std::vector<std::string> linesOf(const std::string& text, const std::string& breakText = "\r\n")
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(breakText, start)) != std::string::npos; start = at + breakText.size())
        lines.push_back(text.substr(start, at - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

/// The fields of a line, apart by `separator`; an empty line has one empty field.
inline std::vector<std::string> fieldsOf(const std::string& line, char separator = ',')
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    fields.push_back(line.substr(start));
    return fields;
}

/// Gives `report` the items table of `data` and puts the item's id first in its details, as the first column.
inline void startWithItemIds(TestReport& report, const SqliteFixture& data)
{
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
}

/// One export of `document` with format `index` of `moduleName` ("ztxf_sepv"); `output` holds file 0.
struct RecordExport
{
    /// Binds the module, reads the records, builds the model and opens the module's job.
    /// `view`, when given, is the data source of a drilled-down view, whose records are read already.
    Status prepare(RDReportDocument& document, const wchar_t* moduleName, std::uint32_t index,
                   const ExportOptionBlock* options = nullptr, DSDataSourceBase* view = nullptr)
    {
        library = std::make_unique<DSExportFormatLibrary>(moduleFolder() + moduleName + L".dll", exportServerVersion);
        const ExportModuleList* list = library->getList();
        if (!list)
            return Status::notSupported;
        const ExportFormatEntry* found = nullptr;
        for (std::uint16_t each = 0; each < list->count; ++each)
            if (const auto* entry = static_cast<const ExportFormatEntry*>(list->entries[each]); entry->index == index)
                found = entry;
        if (!found)
            return Status::notSupported;
        sink.library = library.get();
        std::memcpy(&sink.entry, found, std::min<std::size_t>(found->size, sizeof sink.entry));
        // Modules before version 0x0800 give no kind: they walk the records.
        sink.sinkKind = library->getVersion() >= 0x0800 ? sinkKindOf(sink.entry.kind) : ExportSinkKind::recordsGeneral;

        dataSource = view;
        if (!dataSource) {
            DataSourceManager& manager = document.savedData().manager();
            RETURN_IF_ERROR(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
            RETURN_IF_ERROR(manager.checkForDataSourceChanges(dataSource, {}));
        }

        context.interfaceVersion = library->getVersion();
        ReportRecordData* built = nullptr;
        RETURN_IF_ERROR(statusOf(buildReportRecord(built, document, L"Sales", nullptr, context, nullptr)));
        report.reset(built);
        const void* information = nullptr;
        // A job given no options would ask the user for them: a block of no fields takes the format's defaults.
        static const ExportOptionBlock defaults;
        if (library->initJob(nullptr, report.get(), index, options ? options : &defaults, &sink.job, &information) != 0)
            return Status::notSupported;
        return Status::ok;
    }

    /// The whole export: prepare, then one run of the engine to its end.
    Status run(RDReportDocument& document, const wchar_t* moduleName, std::uint32_t index,
               const ExportOptionBlock* options = nullptr, DSDataSourceBase* view = nullptr)
    {
        RETURN_IF_ERROR(prepare(document, moduleName, index, options, view));
        std::unique_ptr<DSExportEngine> engine;
        RETURN_IF_ERROR(createRecordExportEngine(engine, sink, document, *dataSource, nullptr, 0, false));
        bool done = false;
        const Status ran = engine->run(nullptr, done, nullptr);
        exported = engine->getCounter();
        engine.reset();
        library->termJob(sink.job, !done);
        finished = done;
        output = sink.files[0];
        return ran;
    }

    struct FreeReport
    {
        void operator()(ReportRecordData* record) const { freeReportRecord(record); }
    };

    /// The server's side of the export, model and engine, runs on guard pages.
    GuardPages guard;
    ExportContext context;
    std::unique_ptr<ReportRecordData, FreeReport> report;
    std::unique_ptr<DSExportFormatLibrary> library;
    TestExportSink sink;
    DSDataSourceBase* dataSource = nullptr;
    std::string output;
    std::uint32_t exported = 0;
    bool finished = false;
};

/// The grid record of the first grid object in the export model that the module was given; null without one.
inline const GridObjectRecord* gridRecordOf(const RecordExport& run)
{
    for (std::uint16_t pair = 0; pair < run.report->areaPairCount; ++pair) {
        const AreaPairRecord* area = run.report->areaPairs[pair];
        for (std::uint16_t section = 0; section < area->sectionCount; ++section)
            for (std::uint16_t object = 0; object < area->sections[section]->objectCount; ++object) {
                const ObjectRecord* record = area->sections[section]->objects[object];
                if (record->objectKind == static_cast<std::uint16_t>(ExportObjectKind::grid))
                    return static_cast<const GridObjectRecord*>(record->kindRecord);
            }
    }
    return nullptr;
}

} // namespace zentyr::test
