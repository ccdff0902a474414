// The skeleton of an export-format module. A module describes itself once (its formats and how to start a job) and
// its Dll file says ZENTYR_FORMAT_MODULE_ENTRY_POINTS(description); the entry points of interfaces/ExportModule.h
// then call the module's FormatJob. The skeleton keeps the module's rules in one place: no exception leaves an entry
// point, a job's error text lives as long as the job, and every result has a name.
//
// A page module overrides the page operations; a record module (interfaces/ExportRecords.h) overrides processRecord
// and exports UXFProcessRecordExW too, and reads the server's report record and callback table.
#pragma once

#include "companions/export/common/ModuleJob.h"
#include "interfaces/ExportModule.h"

#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

/// One format job, from InitExportFormat to TermExportFormat. A failure sets the text that GetErrorText gives.
class FormatJob : public ModuleJob
{
public:
    /// What the job will write (the server opens file 0 and those after it).
    virtual const ExportFormatJobInformation& jobInformation() const = 0;
    /// The options in force, as a block that the caller frees through FreeFormatOptions.
    virtual std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const = 0;

    virtual ExportResult start(const ExportEngineCallbacks& callbacks) = 0;
    /// The pages wanted: none means that pages are offered one by one.
    virtual std::uint16_t pageRangeCount() const { return 0; }
    virtual void pageRange(std::uint16_t /*range*/, std::uint32_t& first, std::uint32_t& last) const
    {
        first = last = 0;
    }
    /// A record module gets no pages.
    virtual ExportResult processPage(std::uint32_t /*page*/, bool /*lastPage*/, std::span<const std::byte>)
    {
        return fail(L"This format takes no pages.");
    }
    /// One record of the report, or, with `lastRecord` set and no record number, the one call of a report without
    /// records. A page module takes no records.
    virtual ExportResult processRecord(const ExportRecordPosition& /*position*/)
    {
        return fail(L"This format takes no records.");
    }
    /// The page that the module has reached, for the report's page-number field.
    virtual std::uint16_t currentPage() const { return 0; }
    virtual ExportResult end() = 0;
};

/// An option block that a module handed out, given back to it when dropped.
using OwnedOptionBlock = std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)>;

/// A copy of `block` in memory of its own, as a module hands out an option block.
template <class Block>
OwnedOptionBlock ownedOptionBlock(const Block& block)
{
    auto* copy = static_cast<Block*>(::operator new(sizeof(Block)));
    std::memcpy(copy, &block, sizeof(Block));
    return {reinterpret_cast<ExportOptionBlock*>(copy), [](ExportOptionBlock* owned) { ::operator delete(owned); }};
}

/// What the user did with a module's options dialog.
enum class OptionsAnswer { chosen, cancelled, failed };

/// The answer of a modal options dialog that has just closed with `result`: chosen on OK, cancelled on Cancel, and
/// otherwise failed, with the reason in `error`; `dialog` names it ("The HTML options dialog").
OptionsAnswer optionsAnswerOf(INT_PTR result, const wchar_t* dialog, std::wstring& error);

/// What a format module says of itself.
struct FormatModuleDescription
{
    FormatInterfaceVersion version;
    const ExportModuleList& formats;
    /// Null, with the text in `error`, when the job cannot start. `reportRecord` is the server's ReportRecord.
    std::unique_ptr<FormatJob> (*createJob)(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                            const void* reportRecord, std::wstring& error);
    /// For a module with an options dialog of its own: a job given no options, as a prompted export's is, first
    /// shows it over `parent`. `reportRecord` is the server's ReportRecord, for a dialog that offers the report's areas
    /// or groups. On `chosen` the block in `chosen` goes to createJob (left empty, the format's defaults hold);
    /// `failed` comes with the reason in `error`. Null for a module whose options need no dialog: without options its
    /// job takes the defaults.
    OptionsAnswer (*askOptions)(HWND parent, std::uint32_t formatIndex, const void* reportRecord,
                                OwnedOptionBlock& chosen, std::wstring& error) = nullptr;
    /// For a module whose blocks may hold a secret (a password): frees a block that it handed out, clearing the secret
    /// first. Null for a module whose blocks are freed plainly.
    void (*freeOptions)(ExportOptionBlock* block) = nullptr;
};

/// A failure that is no ExportResult of its own.
inline constexpr auto exportFailed = static_cast<ExportResult>(guardedFailure);

namespace formatModule {

// The bodies of the entry points, for ZENTYR_FORMAT_MODULE_ENTRY_POINTS.
std::int32_t initialize(std::uint32_t serverVersion);
std::int32_t initExportFormat(const FormatModuleDescription& module, HWND parent, const void* reportRecord,
                              std::uint32_t formatIndex, const ExportOptionBlock* options, ExportJob* job,
                              const void** jobInformation);
std::int32_t termExportFormat(ExportJob job);
std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length);
std::int32_t freeOptions(const FormatModuleDescription& module, ExportOptionBlock* block);
std::int32_t startJob(ExportJob job, const ExportEngineCallbacks* callbacks);
std::int32_t endJob(ExportJob job);
std::uint16_t getNPageRanges(ExportJob job);
std::int32_t getNthPageRange(ExportJob job, std::uint16_t range, std::uint32_t* first, std::uint32_t* last);
std::int32_t pageNeeded(ExportJob job, std::uint32_t page, std::int32_t* needed);
std::int32_t processPageFile(ExportJob job, std::uint32_t page, std::int32_t lastPage, const wchar_t* pageFile);
std::int32_t processMemPage(ExportJob job, std::uint32_t page, std::int32_t lastPage, HGLOBAL records,
                            std::uint32_t size);
/// Without a position the record's number is not known: it is 0, and the levels that begin are not told.
std::int32_t processRecord(ExportJob job, std::uint32_t levelsEnding, std::int32_t lastRecord);
std::int32_t processRecordEx(ExportJob job, const ExportRecordPosition* position);
std::uint16_t getPageN(ExportJob job);
const wchar_t* getErrorText(ExportJob job);

} // namespace formatModule
} // namespace zentyr

// The entry points, as the server binds them by name. `description` names a function that gives the module's
// FormatModuleDescription.
#define ZENTYR_FORMAT_MODULE_ENTRY_POINTS(description)                                                                 \
    extern "C" {                                                                                                       \
    std::int32_t __stdcall UXFInitializeW(std::uint32_t version)                                                       \
    {                                                                                                                  \
        return ::zentyr::formatModule::initialize(version);                                                            \
    }                                                                                                                  \
    std::int32_t __stdcall UXFTerminateW()                                                                             \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    std::uint16_t __stdcall UXFGetVersionW()                                                                           \
    {                                                                                                                  \
        return static_cast<std::uint16_t>(description().version);                                                      \
    }                                                                                                                  \
    const ::zentyr::ExportModuleList* __stdcall UXFGetExportFormatsW()                                                 \
    {                                                                                                                  \
        return &description().formats;                                                                                 \
    }                                                                                                                  \
    std::int32_t __stdcall UXFInitExportFormatW(HWND parent, const void* report, std::uint32_t index,                  \
                                                const ::zentyr::ExportOptionBlock* options, ::zentyr::ExportJob* job,  \
                                                const void** information)                                              \
    {                                                                                                                  \
        return ::zentyr::formatModule::initExportFormat(description(), parent, report, index, options, job,            \
                                                        information);                                                  \
    }                                                                                                                  \
    std::int32_t __stdcall UXFTermExportFormatW(::zentyr::ExportJob job, std::int32_t)                                 \
    {                                                                                                                  \
        return ::zentyr::formatModule::termExportFormat(job);                                                          \
    }                                                                                                                  \
    std::int32_t __stdcall UXFEncodeFormatOptionsW(::zentyr::ExportJob job, ::zentyr::ExportOptionBlock** block,       \
                                                   std::uint16_t* length)                                              \
    {                                                                                                                  \
        return ::zentyr::formatModule::encodeOptions(job, block, length);                                              \
    }                                                                                                                  \
    std::int32_t __stdcall UXFDecodeFormatOptionsW(::zentyr::ExportJob job, ::zentyr::ExportOptionBlock** block)       \
    {                                                                                                                  \
        std::uint16_t length = 0;                                                                                      \
        return ::zentyr::formatModule::encodeOptions(job, block, &length);                                             \
    }                                                                                                                  \
    std::int32_t __stdcall UXFFreeFormatOptionsW(std::uint32_t, ::zentyr::ExportOptionBlock* block)                    \
    {                                                                                                                  \
        return ::zentyr::formatModule::freeOptions(description(), block);                                              \
    }                                                                                                                  \
    std::int32_t __stdcall UXFStartJobW(::zentyr::ExportJob job, const ::zentyr::ExportEngineCallbacks* callbacks)     \
    {                                                                                                                  \
        return ::zentyr::formatModule::startJob(job, callbacks);                                                       \
    }                                                                                                                  \
    std::int32_t __stdcall UXFEndJobW(::zentyr::ExportJob job)                                                         \
    {                                                                                                                  \
        return ::zentyr::formatModule::endJob(job);                                                                    \
    }                                                                                                                  \
    std::int32_t __stdcall UXFProcessRecordW(::zentyr::ExportJob job, std::uint32_t ending, std::int32_t last)         \
    {                                                                                                                  \
        return ::zentyr::formatModule::processRecord(job, ending, last);                                               \
    }                                                                                                                  \
    std::int32_t __stdcall UXFProcessRecordExW(::zentyr::ExportJob job, const ::zentyr::ExportRecordPosition* place)   \
    {                                                                                                                  \
        return ::zentyr::formatModule::processRecordEx(job, place);                                                    \
    }                                                                                                                  \
    std::uint16_t __stdcall UXFGetPageNW(::zentyr::ExportJob job)                                                      \
    {                                                                                                                  \
        return ::zentyr::formatModule::getPageN(job);                                                                  \
    }                                                                                                                  \
    std::uint16_t __stdcall UXFGetNPageRangesW(::zentyr::ExportJob job)                                                \
    {                                                                                                                  \
        return ::zentyr::formatModule::getNPageRanges(job);                                                            \
    }                                                                                                                  \
    std::int32_t __stdcall UXFGetNthPageRangeW(::zentyr::ExportJob job, std::uint16_t range, std::uint32_t* first,     \
                                               std::uint32_t* last)                                                    \
    {                                                                                                                  \
        return ::zentyr::formatModule::getNthPageRange(job, range, first, last);                                       \
    }                                                                                                                  \
    std::int32_t __stdcall UXFPageNeededW(::zentyr::ExportJob job, std::uint32_t page, std::int32_t* needed)           \
    {                                                                                                                  \
        return ::zentyr::formatModule::pageNeeded(job, page, needed);                                                  \
    }                                                                                                                  \
    std::int32_t __stdcall UXFProcessPageW(::zentyr::ExportJob job, std::uint32_t page, std::int32_t last,             \
                                           const wchar_t* file)                                                        \
    {                                                                                                                  \
        return ::zentyr::formatModule::processPageFile(job, page, last, file);                                         \
    }                                                                                                                  \
    std::int32_t __stdcall UXFProcessMemPageW(::zentyr::ExportJob job, std::uint32_t page, std::int32_t last,          \
                                              HGLOBAL records, std::uint32_t size)                                     \
    {                                                                                                                  \
        return ::zentyr::formatModule::processMemPage(job, page, last, records, size);                                 \
    }                                                                                                                  \
    const wchar_t* __stdcall UXFGetErrorTextW(::zentyr::ExportJob job)                                                 \
    {                                                                                                                  \
        return ::zentyr::formatModule::getErrorText(job);                                                              \
    }                                                                                                                  \
    std::int32_t __stdcall UXFCallerFreesEncodedOptionsW()                                                             \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    }
