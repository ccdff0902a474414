/*
 * Runs one export by driving a format module and a destination module around an export engine. The
 * create method opens the format job, then the destination job, then the output files; runExport
 * lets the engine work until it is done, moves the finished files to their final names and hands
 * those names to the destination. In between, the module's output calls arrive at openOutput and
 * writeOutput. They share m_files with the rest, and a module's file number is the index into it.
 * Whatever was not committed, and each temporary file, is removed by the destructor.
 */
#include "export/sinks/DSExportModuleSink.h"

#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/engine/DSExportEngine.h"
#include "export/engine/EngineMessages.h"
#include "export/engine/ExportModel.h"
#include "export/job/DSPageRequest.h"
#include "export/sinks/DSExportEngineContext.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSourceBase.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/PlainFileName.h"
#include "support/files/ReplaceFailure.h"

#include <algorithm>
#include <cwctype>
#include <new>

namespace zentyr {
namespace {

constexpr std::int32_t moduleOk = static_cast<std::int32_t>(ExportResult::ok);
constexpr std::int32_t moduleCancelled = static_cast<std::int32_t>(ExportResult::cancelled);

// What the sink's output rows answer a module: the codes of the module interface.
constexpr std::int32_t outputMemoryFull = 2;
// Also the answer when a file cannot be created, emptied or written for a reason other than
// memory, since a module gets a bare code and no Status.
constexpr std::int32_t outputDiskFull = 3;
constexpr std::int32_t outputBadArgument = 5;

/// The remaining rows of a delivery request, which the sink does not serve.
std::int32_t __stdcall unservedFileCallback(void*, std::uint16_t)
{
    return 1;
}

std::int32_t __stdcall unservedFileCallbackEx(void*, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return 1;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    // The lengths must match too, so "u2f" does not equal "u2fzt", while "U2FZT" does.
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

/// The sink's kind, from the module's version and the entry it lists for the chosen format.
ExportSinkKind kindOf(std::uint16_t version, const ExportFormatEntry& entry, std::wstring_view moduleName)
{
    // From this version on the entry's kind decides alone, and the module's name is not looked at.
    if (version >= static_cast<std::uint16_t>(FormatInterfaceVersion::v0800)) {
        switch (static_cast<ExportFormatKind>(entry.kind)) {
        case ExportFormatKind::records: return ExportSinkKind::records;
        case ExportFormatKind::pages: return ExportSinkKind::pages;
        case ExportFormatKind::reportFile: return ExportSinkKind::reportFile;
        case ExportFormatKind::recordsFlat: return ExportSinkKind::recordsFlat;
        case ExportFormatKind::pagesFlat: return ExportSinkKind::pagesGlobalMemory;
        default: return ExportSinkKind::recordsGeneral;
        }
    }
    // Older modules are told apart by name, and only for their entry 0: "U2FZT" with index 0 gives
    // reportFile, the same module with index 1 gives recordsGeneral.
    if (entry.index == 0 && equalsNoCase(moduleName, L"u2fzt"))
        return ExportSinkKind::reportFile;
    if (entry.index == 0 && equalsNoCase(moduleName, L"u2frdef"))
        return ExportSinkKind::records;
    return ExportSinkKind::recordsGeneral;
}

std::wstring moduleText(const wchar_t* text)
{
    // A module may have no text to give, and constructing a string from a null pointer is
    // undefined. The result is a copy, so it outlives the module's own buffer.
    return text ? std::wstring(text) : std::wstring();
}

/// The folder part of a path, with its last separator; empty for a bare name.
std::wstring folderOf(const std::wstring& path)
{
    // Both separators count: "C:\out/a.pdf" gives "C:\out/", and "a.pdf" gives an empty folder.
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

// Only takes over the setup. The module calls, which can fail, are left to openJobs so that create
// can report them and drop the sink.
DSExportModuleSink::DSExportModuleSink(RDReportDocument& document, DSDataSourceBase* dataSource,
                                       const ExportSinkSetup& setup)
    : DSRecordPageSink(nullptr, dataSource, document),
      m_format(setup.format),
      m_formatEntry(setup.formatEntry),
      m_destination(setup.destination),
      m_destinationEntry(setup.destinationEntry),
      m_formatOptions(setup.formatOptions),
      m_destinationOptions(setup.destinationOptions)
{
    setShowProgress(setup.showProgress);
}

DSExportModuleSink::~DSExportModuleSink()
{
    // The engine goes first because it was made with a reference to this sink. The destination job
    // ends before m_jobInfo is released, since its initJob was handed that block, and the format
    // job ends last because the block was built from it.
    m_engine.reset();
    if (m_destinationJob)
        (void)m_destination->termJob(m_destinationJob, false);
    m_jobInfo.reset();
    // Whatever was not committed is removed; an existing target is never touched here.
    (void)closeOutputFiles(false);
    // Temporary files go after a successful export as well, so a destination has to take what it
    // needs before its job ends above.
    for (const auto& file : m_files) {
        if (file->temporary && !file->name.empty())
            DeleteFileW(file->name.c_str());
    }
    m_files.clear();
    // RemoveDirectoryW removes only an empty folder, so the announced files inside it must be
    // closed and deleted before this point. The reservation file goes after the folder whose name
    // it holds.
    if (!m_announcedFolder.empty())
        RemoveDirectoryW(m_announcedFolder.c_str());
    if (!m_announcedReservation.empty())
        DeleteFileW(m_announcedReservation.c_str());
    if (m_reportRecord)
        freeReportRecord(m_reportRecord);
    if (m_formatJob)
        (void)m_format->termJob(m_formatJob, false);
}

// Gives either a sink with both jobs and its files open, or null with the error reported. On a
// failure the half-made sink is destroyed on return, and its destructor ends the jobs and removes
// the files that were already opened.
std::unique_ptr<DSExportModuleSink> DSExportModuleSink::create(const ExportSinkSetup& setup)
{
    if (!setup.document || !setup.format || !setup.destination) {
        (void)reportError(ExportError::missingExportModule);
        return nullptr;
    }
    RDReportDocument& document = *setup.document;
    std::unique_ptr<DSExportModuleSink> sink;
    try {
        sink.reset(new DSExportModuleSink(document, setup.dataSource, setup));
        std::wstring title = document.getTitle();
        if (title.empty())
            title = loadString(ExportString::untitled);
        // The jobs must come first: the number of files is read from the format's job information
        // and their names from the destination's output, and openJobs sets both.
        if (failed(sink->openJobs(setup, title)) || failed(sink->openOutputFiles()))
            return nullptr;
    } catch (const std::bad_alloc&) {
        (void)reportError(Status::memoryFull);
        return nullptr;
    }
    return sink;
}

Status DSExportModuleSink::openJobs(const ExportSinkSetup& setup, const std::wstring& title)
{
    m_title = title;
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return reportError(ExportEngineError::exportFailed, Status::memoryFull);
    // The version, and the XML flag below, have to be in m_context before buildReportRecord is
    // called with it.
    m_context.interfaceVersion = m_format->getVersion();
    if (setup.request)
        m_groupLevel = setup.request->drillDownLevel;

    // The model reads the layout of every group level, the data source's when it has one.
    DSRecordLayout* layout = m_dataSource ? m_dataSource->getRecordLayout() : nullptr;
    // Without a data source layout one is built here and kept in m_layout, so that it lives as
    // long as the sink. A report with 2 groups asks for levels 0 to 3.
    if (!layout) {
        m_layout = RefPtr<DSRecordLayout>(new DSRecordLayout(*definition));
        const LevelRange levels{0, static_cast<std::uint16_t>(definition->getGroupCount() + 1), true};
        RETURN_IF_ERROR(m_layout->build(levels, false));
        layout = m_layout.get();
    }
    // The XML module writes every element under its tag: the report and its subreports name theirs first.
    if (m_format->getLibraryBaseName() == L"v2azir") {
        m_context.xml = true;
        definition->prepareXmlTags();
    }
    if (const ExportBuildResult built =
            buildReportRecord(m_reportRecord, m_document, title, nullptr, m_context, layout);
        failed(built))
        return reportError(Status::memoryFull, statusOf(built));

    const void* jobInformation = nullptr;
    const std::int32_t formatResult = m_format->initJob(setup.parent, m_reportRecord, m_formatEntry.index,
                                                        m_formatOptions, &m_formatJob, &jobInformation);
    if (formatResult == moduleCancelled)
        return reportError(Status::userCancelled);
    if (formatResult != moduleOk) {
        // The module opened no job, so the handle is cleared to keep the destructor from ending
        // one. For the same reason the error text is asked for without a job.
        m_formatJob = nullptr;
        return reportError(ExportEngineError::exportFailed, Status::ok, moduleText(m_format->getErrorText(nullptr)));
    }
    // The pointer is kept instead of a copy of the count, because openOutput reads the count again
    // when a format announces more files during the run. It may be null, which means no output
    // files.
    m_formatJobInformation = static_cast<const ExportFormatJobInformation*>(jobInformation);

    const bool subreport = m_document.getParentDocument() != nullptr;
    // A subreport goes to the destination under its report name and with a null comments pointer;
    // a main report gives its summary title and comments.
    const std::wstring reportTitle = subreport ? m_document.getReportName() : m_document.getSummaryTitle();
    const std::wstring comments = m_document.getSummaryComments();
    RETURN_IF_ERROR(DestinationJobInfoBlock::build(m_formatEntry.index, m_formatJob, m_formatJobInformation,
                                                   std::wstring(), title, reportTitle, subreport ? nullptr : &comments,
                                                   m_jobInfo));
    const std::int32_t destinationResult =
        m_destination->initJob(setup.parent, m_destinationEntry.index, m_destinationOptions, &m_jobInfo->info(),
                               &m_destinationJob, &m_destinationOutput);
    if (destinationResult != moduleOk) {
        m_destinationJob = nullptr;
        // The text is copied before any further module call. The format job is then ended, because
        // the export cannot go on without a destination, and clearing m_formatJob keeps the
        // destructor from ending it a second time.
        const std::wstring text = moduleText(m_destination->getErrorText(nullptr));
        (void)m_format->termJob(m_formatJob, true);
        m_formatJob = nullptr;
        if (destinationResult == moduleCancelled)
            return reportError(Status::userCancelled);
        return reportError(ExportEngineError::exportFailed, Status::ok, text);
    }
    // This choice decides later whether runExport makes a page engine or a record engine, and
    // whether the report itself is saved as the output.
    m_kind = kindOf(m_context.interfaceVersion, m_formatEntry, m_format->getLibraryBaseName());
    return Status::ok;
}

// Output files

Status DSExportModuleSink::openOutputFiles()
{
    const std::size_t count =
        m_formatJobInformation && m_formatJobInformation->entries ? m_formatJobInformation->count : 0;
    // Every entry exists before the first file is opened. If opening stops early, the later
    // entries still have nothing opened and no names, and the cleanup passes over them.
    for (std::size_t i = 0; i < count; ++i)
        m_files.push_back(std::make_unique<DSExportFile>());
    for (std::size_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(openOutputFile(*m_files[i], i));
    return Status::ok;
}

Status DSExportModuleSink::openOutputFile(DSExportFile& file, std::size_t index)
{
    // The destination names the files it wants in the texts of its job output; a file it does not name is written to
    // the temporary folder, from where the destination takes it.
    const ExportDestinationOutput* output = m_destinationOutput;
    std::wstring target;
    // Without destination options the texts are not consulted, even if the destination supplied
    // some; the file then becomes a temporary one.
    if (m_destinationOptions && output && output->texts && index < output->textCount && output->texts[index])
        target = output->texts[index];

    if (target.empty()) {
        RETURN_IF_ERROR(file.file.openTempFile({}, CSFile::tempFileFlags, L"exp"));
        // Here name and writtenPath are the same file and besideTarget stays unset, so
        // closeOutputFiles closes it but leaves it where it is for deliver.
        file.name = file.file.getPath();
        file.writtenPath = file.name;
        file.temporary = true;
        file.opened = true;
        return Status::ok;
    }
    // A file of the target's name is never opened for writing: the export goes into a new file beside it, which
    // takes the target's place only once everything has succeeded.
    if (const Status status =
            file.file.openTempFile(folderOf(target), OpenFlags::readWrite | OpenFlags::shareDenyRead, L"exp");
        failed(status))
        return reportError(ExportError::outputFileFailed, status, target);
    // The two paths differ until the commit: for "D:\out\r.pdf" name is that path, while
    // writtenPath is the new file in "D:\out\" that receives the bytes.
    file.name = target;
    file.writtenPath = file.file.getPath();
    file.besideTarget = true;
    file.opened = true;
    return Status::ok;
}

// Works in three passes: close all files, move the written ones onto their targets if they are to
// be kept, delete what was not moved. A second call does nothing, because by then no file is
// marked open and each writtenPath beside a target is empty.
Status DSExportModuleSink::closeOutputFiles(bool keep)
{
    Status result = Status::ok;
    for (const auto& file : m_files) {
        // Closing goes on after a failure, so no handle stays open, and the first error is the one
        // returned. The handles must be gone before the moves, since the files were opened with
        // sharing restricted.
        if (file->opened) {
            const Status closed = file->file.close();
            file->opened = false;
            if (failed(closed) && succeeded(result))
                result = closed;
        }
    }
    // One file that fails to close spoils the whole set: if the second of three fails, none of the
    // three replaces its target.
    if (failed(result))
        keep = false;
    for (const auto& file : m_files) {
        if (!file->besideTarget || file->writtenPath.empty())
            continue;
        // After a failed move the later files are not moved either. If the second of three fails,
        // the first is already in place, and the second and third are deleted below.
        if (keep && succeeded(result)) {
            // An existing target is replaced, a move to another volume becomes a copy, and the
            // call returns only once the data has been flushed to disk.
            if (!MoveFileExW(file->writtenPath.c_str(), file->name.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
                result = reportError(ExportError::exportTargetNotReplaced,
                                     reportReplaceFailure(file->name, GetLastError()), file->name);
            else
                file->writtenPath.clear();
        }
    }
    // What could not be committed goes, so that a failed or cancelled export leaves no half-written file behind.
    for (const auto& file : m_files) {
        if (file->besideTarget && !file->writtenPath.empty()) {
            DeleteFileW(file->writtenPath.c_str());
            file->writtenPath.clear();
        }
    }
    return result;
}

Status DSExportModuleSink::openAnnouncedFile(std::size_t index)
{
    // The entry's first text is the module's own name for its file.
    const ExportFormatJobEntry* entry = m_formatJobInformation->entries[index];
    // An entry smaller than the structure may not reach as far as its texts, so it counts as
    // having no name. At most MAX_PATH characters are read, even if no terminator follows.
    const wchar_t* given = entry && entry->size >= sizeof(ExportFormatJobEntry) ? entry->texts[0] : nullptr;
    const std::wstring name = given ? std::wstring(given, wcsnlen(given, MAX_PATH)) : std::wstring();
    auto file = std::make_unique<DSExportFile>();
    // The name is appended to the folder's path as it stands, so one that is not a plain file name
    // is ignored and the file gets a generated name instead.
    if (!isPlainFileName(name)) {
        RETURN_IF_ERROR(file->file.openTempFile({}, CSFile::tempFileFlags, L"exp"));
    } else {
        // The folder is made for the first named file and shared by those that follow. If the
        // reservation is "exp1.tmp", the folder is "exp1.tmp.files".
        if (m_announcedFolder.empty()) {
            // A folder of a name that no other export takes: that of a new temporary file, which holds it.
            CSFile reservation;
            RETURN_IF_ERROR(reservation.openTempFile({}, CSFile::tempFileFlags, L"exp"));
            const std::wstring reserved = reservation.getPath();
            (void)reservation.close();
            if (!CreateDirectoryW((reserved + L".files").c_str(), nullptr)) {
                // The members are not set yet, so the destructor would not know of this file; it
                // has to be deleted here.
                DeleteFileW(reserved.c_str());
                return reportError(FileError::diskFull);
            }
            m_announcedReservation = reserved;
            m_announcedFolder = reserved + L".files";
        }
        RETURN_IF_ERROR(
            file->file.openFile(m_announcedFolder + L"\\" + name, CSFile::tempFileFlags | OpenFlags::create));
    }
    file->name = file->file.getPath();
    file->writtenPath = file->name;
    file->temporary = true;
    file->opened = true;
    // The entry is added only once its file is open. After a failure the size of m_files is
    // unchanged, and the module can ask for the same index again.
    m_files.push_back(std::move(file));
    return Status::ok;
}

// With files 0 and 1 open and the announced count raised to 3, a request for file 2 opens it here
// first. A request for file 3 is answered with outputBadArgument, since new files can only be
// taken in order.
std::int32_t DSExportModuleSink::openOutput(std::uint16_t fileIndex, std::uint32_t mode, std::uint32_t* grantedMode)
{
    // A file that the format has announced since it began, the one after the last that is open.
    if (fileIndex == m_files.size() && m_formatJobInformation && m_formatJobInformation->entries &&
        fileIndex < m_formatJobInformation->count) {
        // The caller is a module, so an exception must not leave this method; running out of
        // memory becomes a code instead.
        try {
            if (failed(openAnnouncedFile(fileIndex)))
                return outputDiskFull;
        } catch (const std::bad_alloc&) {
            return outputMemoryFull;
        }
    }
    if (fileIndex >= m_files.size())
        return outputBadArgument;
    DSExportFile& file = *m_files[fileIndex];
    // A file is no longer open once closeOutputFiles or saveReportFile has closed it, and a late
    // request is refused.
    if (!file.opened)
        return outputBadArgument;
    // Mode 0 starts the file afresh, dropping what it held. Other modes keep both the contents and
    // the current position.
    if (mode == 0 && (failed(file.file.setLength(0)) || failed(file.file.seekToBegin())))
        return outputDiskFull;
    if (grantedMode)
        *grantedMode = mode;
    return moduleOk;
}

std::int32_t DSExportModuleSink::writeOutput(std::uint16_t fileIndex, const void* data, std::uint32_t length)
{
    // A null pointer is accepted only together with length 0.
    if (fileIndex >= m_files.size() || (!data && length))
        return outputBadArgument;
    DSExportFile& file = *m_files[fileIndex];
    if (!file.opened)
        return outputBadArgument;
    try {
        const Status status = file.file.write(data, length);
        if (status == Status::memoryFull)
            return outputMemoryFull;
        if (failed(status))
            return outputDiskFull;
    } catch (const std::bad_alloc&) {
        return outputMemoryFull;
    }
    return moduleOk;
}

// The run

Status DSExportModuleSink::runExport(HWND parent)
{
    // A run that comes back without being done keeps its engine, so the next call goes on with
    // that engine instead of starting over.
    m_finished = false;
    if (!m_engine) {
        if (m_kind == ExportSinkKind::refused3 || m_kind == ExportSinkKind::refused4)
            return reportError(Status::notSupported);
        if (!m_dataSource)
            return reportError(ExportEngineError::exportFailed, Status::memoryFull);
        const bool pages = m_kind == ExportSinkKind::pages || m_kind == ExportSinkKind::pagesGlobalMemory;
        const Status created = pages ? createPageExportEngine(m_engine, *this, m_document, *m_dataSource, view(),
                                                              m_groupLevel, showProgress())
                                     : createRecordExportEngine(m_engine, *this, m_document, *m_dataSource, view(),
                                                                m_groupLevel, showProgress());
        RETURN_IF_ERROR(created);
        m_started = true;
    }
    bool done = false;
    const Status status = m_engine->run(parent, done, nullptr);
    // A failure also cancels the sink and its data source. A run that is merely not done returns a
    // success status, so m_finished is what tells the two endings apart. In both cases the files
    // stay uncommitted.
    if (failed(status) || !done) {
        if (failed(status))
            setCancelled(true);
        return status;
    }
    m_finished = true;
    if (m_kind == ExportSinkKind::reportFile && !m_files.empty())
        RETURN_IF_ERROR(saveReportFile(*m_files.front()));
    // The commit comes before the delivery, so the destination finds complete files under their
    // final names. If the commit fails, nothing is delivered.
    RETURN_IF_ERROR(closeOutputFiles(true));
    const Status delivered = deliver();
    // Released only now because the delivery request carries a pointer to the engine.
    m_engine.reset();
    return delivered;
}

Status DSExportModuleSink::saveReportFile(DSExportFile& file)
{
    // The report is saved into the file that the format would have written, after the format's own bytes are gone.
    if (file.opened) {
        // The save below works by path, so the sink's own handle must be closed first. With opened
        // cleared, closeOutputFiles does not close it again but still moves the saved file onto
        // its target.
        RETURN_IF_ERROR(file.file.close());
        file.opened = false;
    }
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return reportError(ExportEngineError::exportFailed, Status::memoryFull);
    bool& verify = definition->options().verifyOnFirstRefresh;
    // The option is off only while the report is being saved. The old value is put back before the
    // status is looked at, so a failed save restores it as well.
    const bool wasVerifying = std::exchange(verify, false);
    const Status saved = m_document.getMainDocument().saveAsCommand(file.writtenPath, true);
    verify = wasVerifying;
    return saved;
}

Status DSExportModuleSink::deliver()
{
    std::vector<const wchar_t*> names;
    bool anyOnDisk = false;
    for (const auto& file : m_files) {
        // The position in the list is the file's index, so a file without a name still takes a
        // place, as null. The pointers lead into the entries' own strings, and m_files must not
        // change until the delivery returns.
        names.push_back(file->name.empty() ? nullptr : file->name.c_str());
        anyOnDisk = anyOnDisk || (!file->name.empty() && !file->inMemory);
    }
    const DeliveryRequestBlock request(names, anyOnDisk, m_engine.get(), unservedFileCallback, unservedFileCallbackEx);
    const std::int32_t result = m_destination->deliver(m_destinationJob, &request.request());
    // A cancelled delivery is reported as the user's choice and not as a failure. Files already
    // moved to their targets stay there.
    if (result == moduleCancelled)
        return reportError(Status::userCancelled);
    if (result != moduleOk)
        return reportError(ExportError::deliveryFailed, Status::ok,
                           moduleText(m_destination->getErrorText(m_destinationJob)));
    return Status::ok;
}

// Options chosen in the modules' dialogs

Status DSExportModuleSink::promptForOptions(HWND, ExportOptionBlock*& formatBlock, std::uint16_t& formatLength,
                                            ExportOptionBlock*& destinationBlock, std::uint16_t& destinationLength)
{
    formatBlock = destinationBlock = nullptr;
    formatLength = destinationLength = 0;
    // No dialog is opened here: each module is asked to encode the options that its running job
    // holds, the format first.
    if (m_format->encodeOptions(m_formatJob, &formatBlock, &formatLength) != moduleOk)
        return reportError(ExportError::formatOptionsFailed, Status::ok,
                           moduleText(m_format->getErrorText(m_formatJob)));
    if (m_destination->encodeOptions(m_destinationJob, &destinationBlock, &destinationLength) != moduleOk)
        return reportError(ExportError::destinationOptionsFailed, Status::ok,
                           moduleText(m_destination->getErrorText(m_destinationJob)));
    return Status::ok;
}

Status DSExportModuleSink::decodeOptions(ExportOptionBlock*& formatBlock, ExportOptionBlock*& destinationBlock)
{
    formatBlock = destinationBlock = nullptr;
    if (m_format->decodeOptions(m_formatJob, &formatBlock) != moduleOk)
        return reportError(ExportError::formatDecodeFailed, Status::ok,
                           moduleText(m_format->getErrorText(m_formatJob)));
    if (m_destination->decodeOptions(m_destinationJob, &destinationBlock) != moduleOk) {
        // The format's block goes back to its module, so that the caller gets either both blocks
        // or none and has nothing to free after a failure.
        freeDecodedOptions(formatBlock, nullptr);
        formatBlock = nullptr;
        return reportError(ExportError::destinationDecodeFailed, Status::ok,
                           moduleText(m_destination->getErrorText(m_destinationJob)));
    }
    return Status::ok;
}

void DSExportModuleSink::freeDecodedOptions(ExportOptionBlock* formatBlock, ExportOptionBlock* destinationBlock)
{
    // Each block must return to the module that made it, along with the index of its entry. Null
    // is skipped, which lets decodeOptions free the format's block alone.
    if (formatBlock)
        (void)m_format->freeOptions(m_formatEntry.index, formatBlock);
    if (destinationBlock)
        (void)m_destination->freeOptions(m_destinationEntry.index, destinationBlock);
}

// Cancelling, pages

void DSExportModuleSink::setCancelled(bool cancelled)
{
    DSRecordPageSink::setCancelled(cancelled);
    // The data source has a flag of its own and must follow in both directions, for setting and
    // for clearing.
    if (m_dataSource)
        m_dataSource->setCancelled(cancelled, true);
}

std::uint32_t DSExportModuleSink::getCounter(std::uint32_t kind) const
{
    // While a nested engine runs, kind 0 gives that engine's count; other kinds still read this
    // sink's own engine.
    if (kind == 0 && counterSource())
        return counterSource()->getCounter();
    // There is no engine before the first runExport or after a delivery, and the count is then 0.
    return m_engine ? m_engine->getCounter() : 0;
}

bool DSExportModuleSink::isCancelledPumping()
{
    // Messages are handled before the flag is read, so a cancel that arrives among them is seen by
    // this same call. Without progress display none are pumped.
    if (showProgress())
        m_document.pumpMessages();
    return isCancelled();
}

Status DSExportModuleSink::ensurePageProducer()
{
    if (m_pages)
        return Status::ok;
    try {
        // The producer is made last because m_pages is the test for being ready: if memory runs
        // out in between, it stays null and the next call tries again.
        m_pageContext = std::make_unique<DSScreenDrawContext>(m_document);
        m_pages = std::make_unique<DSPageProducer>(view(), m_dataSource, m_document);
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    m_pages->setStatusSink(statusSink());
    m_pages->setShowProgress(showProgress());
    return Status::ok;
}

Status DSExportModuleSink::ensureTotalPageCount(bool& counted)
{
    counted = false;
    RETURN_IF_ERROR(ensurePageProducer());
    return m_pages->ensureTotalPageCount(m_pageContext.get(), counted);
}

Status DSExportModuleSink::producePage(std::uint32_t pageNumber, PageTarget target, HANDLE file,
                                       const EpfOptions& options, PageProduction& produced)
{
    RETURN_IF_ERROR(ensurePageProducer());
    // Only the file target needs a handle; for the others it is ignored and the page is handed
    // back through the produced argument.
    if (target != PageTarget::file)
        return m_pages->producePage(pageNumber, m_pageContext.get(), target, nullptr, options, produced);
    if (!file || file == INVALID_HANDLE_VALUE)
        return reportError(ExportError::pageNotObtained, reportError(FileError::invalidFile));
    // The page is made in memory, then written to the caller's file in one piece.
    CSMemFile page;
    RETURN_IF_ERROR(m_pages->producePage(pageNumber, m_pageContext.get(), PageTarget::file, &page, options, produced));
    const std::vector<std::byte> bytes = page.detach();
    DWORD written = 0;
    // The length is cut to 32 bits for the call, but the count written is compared with the full
    // size. A page of 4 GB plus 5 bytes would write 5 and be reported as failed.
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written != bytes.size())
        return reportError(ExportError::pageNotObtained, systemErrorToStatus(GetLastError()));
    return Status::ok;
}

} // namespace zentyr
