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
#include "export/sinks/DSPageSink.h"
#include "export/sinks/DestinationJobInfo.h"
#include "support/files/CSFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSExportEngine;
struct DSPageRequest;

/// The kind of run, from the format module's version and the chosen format entry.
enum class ExportSinkKind : std::int32_t {
    records = 0,
    recordsGeneral = 1,
    pages = 2,
    refused3 = 3,
    refused4 = 4,
    recordsFlat = 5,
    reportFile = 6,
    pagesGlobalMemory = 7,
};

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

class DSExportModuleSink final : public DSRecordPageSink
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
    std::uint32_t getRecordsPrinted() override;
    /// When progress is shown, lets pending window messages through first.
    bool isCancelledPumping();

    // What the export engine uses

    ExportSinkKind kind() const { return m_kind; }
    DSExportFormatLibrary& formatLibrary() const { return *m_format; }
    const ExportFormatEntry& formatEntry() const { return m_formatEntry; }
    ExportJob formatJob() const { return m_formatJob; }
    /// The export model's report record handed to the format module.
    const void* reportRecord() const;
    std::uint16_t groupLevel() const { return m_groupLevel; }
    /// Opens output file `fileIndex`; answers as a module does (0 success).
    std::int32_t openOutput(std::uint16_t fileIndex, std::uint32_t mode, std::uint32_t* grantedMode);
    std::int32_t writeOutput(std::uint16_t fileIndex, const void* data, std::uint32_t length);
    /// The remaining callback rows that the destination may be handed; each answers 1.
    std::int32_t unservedCallback() const { return 1; }
    const std::vector<std::unique_ptr<DSExportFile>>& outputFiles() const { return m_files; }
    /// A page producer over the sink's document, data source and view, for the page road.
    Status createPageProducer(std::unique_ptr<DSPageProducer>& producer);

private:
    DSExportModuleSink(RDReportDocument& document, DSDataSourceBase* dataSource, const ExportSinkSetup& setup);

    Status openJobs(const ExportSinkSetup& setup, const std::wstring& title);
    Status openOutputFiles();
    Status openOutputFile(DSExportFile& file, std::size_t index);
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
    std::unique_ptr<DestinationJobInfoBlock> m_jobInfo;
    std::vector<std::unique_ptr<DSExportFile>> m_files;
    std::unique_ptr<DSExportEngine> m_engine;
    bool m_started = false;
    bool m_finished = false;
    std::uint16_t m_groupLevel = 0;
    std::wstring m_title;
};

} // namespace zentyr
