// DSExportModuleSink runs one export between a format module and a destination module (interfaces/ExportModule.h).
// createExportModuleSink opens the format's and the destination's jobs for the report and the output files that the
// format announces; runExport has the export engine (export/engine) feed the format, closes the files, and hands them
// to the destination. The job installs the sink as its current sink while it runs, and deletes it afterwards.
//
// An export never harms a file that is already there. A format writes each file that the destination names into a
// new file beside it; only once the whole export has succeeded is that file renamed over the target, and an export
// that fails or is cancelled removes it and leaves the target as it was. Files that the sink made for itself in the
// temporary folder go with the sink.
//
// The engine reaches the format module, its job and the output files through the sink: openOutput and writeOutput
// are the two output rows of the engine's callback table.
#pragma once

#include "export/ExportModuleRegistry.h"
#include "export/engine/DSExportEngineSink.h"
#include "export/engine/ExportContext.h"
#include "export/sinks/DSPageProducer.h"
#include "export/sinks/DSRecordPageSink.h"
#include "export/sinks/DSScreenDrawContext.h"
#include "export/sinks/DestinationJobInfo.h"
#include "support/files/CSFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSExportEngine;
struct DSPageRequest;
struct ReportRecordData;
class DSRecordLayout;

/// One file that the format writes. Files that the destination names are written beside their target (`writtenPath`)
/// and renamed over it at the end.
struct DSExportFile
{
    CSFile file;
    std::wstring name;        ///< the name the destination is told: the target, or a temporary file
    std::wstring writtenPath; ///< where the format's bytes go; empty for a file in memory
    bool inMemory = false;
    bool temporary = false; ///< the sink made the file in the temporary folder and removes it
    bool opened = false;
    bool besideTarget = false; ///< written beside `name`, which it replaces once the export succeeded
    std::uint32_t value = 0;
};

/// What createExportModuleSink is given.
struct ExportSinkSetup
{
    RDReportDocument* document = nullptr;
    const DSPageRequest* request = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    DSExportFormatLibrary* format = nullptr;
    ExportFormatEntry formatEntry;
    DSExportDestinationLibrary* destination = nullptr;
    ExportDestinationEntry destinationEntry;
    const ExportOptionBlock* formatOptions = nullptr;
    const ExportOptionBlock* destinationOptions = nullptr;
    HWND parent = nullptr;
    bool showProgress = true;
};

class DSExportModuleSink final : public DSRecordPageSink, public DSExportEngineSink
{
    DECLARE_CLASS(DSExportModuleSink, DSRecordPageSink)

public:
    ~DSExportModuleSink() override;

    /// Opens both module jobs and the output files. Null on failure, which has been recorded on the thread's error
    /// chain (and the document's last export status): a module's cancel is "User cancelled.".
    static std::unique_ptr<DSExportModuleSink> create(const ExportSinkSetup& setup);

    /// The whole export once. A failure before the engine finished marks the sink cancelled.
    Status runExport(HWND parent);

    /// The modules' option dialogs, and the blocks that they encode (a prompted export).
    Status promptForOptions(HWND parent, ExportOptionBlock*& formatBlock, std::uint16_t& formatLength,
                            ExportOptionBlock*& destinationBlock, std::uint16_t& destinationLength);
    /// Both blocks decoded by their modules; freeDecodedOptions gives them back.
    Status decodeOptions(ExportOptionBlock*& formatBlock, ExportOptionBlock*& destinationBlock);
    void freeDecodedOptions(ExportOptionBlock* formatBlock, ExportOptionBlock* destinationBlock);

    void setCancelled(bool cancelled) override;
    bool isCancelled() const override { return DSRecordPageSink::isCancelled(); }
    std::uint32_t getRecordsPrinted() override { return m_recordsExported; }
    /// Kind 0 while a subreport's engine runs: that engine's counter; otherwise that of the export's own engine, 0
    /// without one.
    std::uint32_t getCounter(std::uint32_t kind) const override;
    bool isCancelledPumping() override;

    // What the export engine uses (DSExportEngineSink)

    ExportSinkKind kind() const override { return m_kind; }
    DSExportFormatLibrary& formatLibrary() const override { return *m_format; }
    const ExportFormatEntry& formatEntry() const override { return m_formatEntry; }
    ExportJob formatJob() const override { return m_formatJob; }
    const CSObject* viewContext() const override { return view(); }
    void setRecordsExported(std::uint32_t count) override { m_recordsExported = count; }
    /// Opens output file `fileIndex`; answers as a module does (0 success).
    std::int32_t openOutput(std::uint16_t fileIndex, std::uint32_t mode, std::uint32_t* grantedMode) override;
    std::int32_t writeOutput(std::uint16_t fileIndex, const void* data, std::uint32_t length) override;
    Status ensureTotalPageCount(bool& counted) override;
    /// As DSPageProducer::producePage; a file target is an open handle, written from where it stands.
    Status producePage(std::uint32_t pageNumber, PageTarget target, HANDLE file, const EpfOptions& options,
                       PageProduction& produced) override;

    std::uint16_t groupLevel() const { return m_groupLevel; }
    const std::vector<std::unique_ptr<DSExportFile>>& outputFiles() const { return m_files; }

private:
    DSExportModuleSink(RDReportDocument& document, DSDataSourceBase* dataSource, const ExportSinkSetup& setup);

    Status openJobs(const ExportSinkSetup& setup, const std::wstring& title);
    Status ensurePageProducer();
    Status openOutputFiles();
    Status openOutputFile(DSExportFile& file, std::size_t index);
    /// A file that the format announces while it writes, by counting it in its job information (the pages of
    /// separated HTML, which it counts as they come): a temporary file in a folder of the export's own, under the name
    /// that the format's entry gives it where that is a plain file name, so that the destination places or sends it
    /// under that name.
    Status openAnnouncedFile(std::size_t index);
    /// Closes the open files; `keep` moves the written files over their targets, else they are removed.
    Status closeOutputFiles(bool keep);
    Status saveReportFile(DSExportFile& file);
    Status deliver();
    Status formatFailure(Status code, std::int32_t result, ExportJob job, bool destination);

    DSExportFormatLibrary* m_format;
    ExportFormatEntry m_formatEntry;
    DSExportDestinationLibrary* m_destination;
    ExportDestinationEntry m_destinationEntry;
    ExportJob m_formatJob = nullptr;
    ExportJob m_destinationJob = nullptr;
    const ExportFormatJobInformation* m_formatJobInformation = nullptr;
    const ExportDestinationOutput* m_destinationOutput = nullptr;
    const ExportOptionBlock* m_formatOptions;
    const ExportOptionBlock* m_destinationOptions;
    ExportSinkKind m_kind = ExportSinkKind::recordsGeneral;
    ExportContext m_context;
    ReportRecordData* m_reportRecord = nullptr;
    RefPtr<DSRecordLayout> m_layout;
    std::unique_ptr<DestinationJobInfoBlock> m_jobInfo;
    std::vector<std::unique_ptr<DSExportFile>> m_files;
    /// The folder of the files announced while the format writes, and the temporary file that reserves its name.
    std::wstring m_announcedFolder;
    std::wstring m_announcedReservation;
    std::unique_ptr<DSExportEngine> m_engine;
    /// The pages of the page road, and the context they are measured in; made on first use.
    std::unique_ptr<DSPageProducer> m_pages;
    std::unique_ptr<DSScreenDrawContext> m_pageContext;
    bool m_started = false;
    bool m_finished = false;
    std::uint16_t m_groupLevel = 0;
    std::uint32_t m_recordsExported = 0;
    std::wstring m_title;
};

} // namespace zentyr
