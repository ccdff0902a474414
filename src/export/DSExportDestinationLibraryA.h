// DSExportDestinationLibraryA stands for an export-destination module that exports only the 8-bit entry points
// ("UXDInitialize" and its kin). It shows the server the wide interface of DSExportDestinationLibrary: lists, job
// information, job output, delivery requests and error texts are converted through the process's ANSI code page, and
// a job of the module is handed out as a DSAnsiDestinationJob, which keeps the converted copies for as long as the
// job lives.
#pragma once

#include "export/DSExportDestinationLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSAnsiDestinationJob;

class DSExportDestinationLibraryA final : public DSExportDestinationLibrary
{
public:
    DSExportDestinationLibraryA(std::wstring path, std::uint32_t initialisationArgument);
    ~DSExportDestinationLibraryA() override;

    bool isWide() const override { return false; }
    const ExportModuleList* getList() override;
    /// `job` becomes the adaptor of the module's job; the module sees the job information in its 8-bit form.
    std::int32_t initJob(HWND parent, std::uint32_t destinationIndex, const ExportOptionBlock* options,
                         const void* jobInformation, ExportJob* job, const ExportDestinationOutput** output) override;
    /// Ends the module's job and deletes the adaptor. A null job is the binder's current one.
    std::int32_t termJob(ExportJob job, bool dropped) override;
    std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length) override;
    std::int32_t decodeOptions(ExportJob job, ExportOptionBlock** block) override;
    std::int32_t deliver(ExportJob job, const void* request) override;
    /// A wide copy, kept until the next call.
    const wchar_t* getErrorText(ExportJob job) override;
    /// Through the module's wide-to-ANSI converter; the converted block is the binder's until the next conversion.
    bool wideToModuleOptions(const ExportOptionBlock& block, ExportOptionBlock*& converted) override;

protected:
    Status onLoaded() override;

private:
    using Initialize = std::int32_t(__stdcall*)(std::uint32_t);
    using InitJob = std::int32_t(__stdcall*)(HWND, std::uint32_t, const ExportOptionBlock*, const void*, ExportJob*,
                                             const void**);
    using Deliver = std::int32_t(__stdcall*)(ExportJob, const void*);
    using ErrorText = const char*(__stdcall*)(ExportJob);
    using Convert = std::int32_t(__stdcall*)(const ExportOptionBlock*, ExportOptionBlock**, std::uint32_t*);
    using ConvertEx = std::int32_t(__stdcall*)(std::uint32_t, const ExportOptionBlock*, ExportOptionBlock**,
                                               std::uint32_t*);

    DSAnsiDestinationJob* adaptorOf(ExportJob job) const;
    void releaseConverted();

    Initialize m_initialize = nullptr;
    InitJob m_initExportDestination = nullptr;
    Deliver m_exportToDestination = nullptr;
    ErrorText m_errorText = nullptr;
    Convert m_wideToAnsi = nullptr;
    ConvertEx m_wideToAnsiEx = nullptr;

    /// The module's jobs; the last is the current one.
    std::vector<std::unique_ptr<DSAnsiDestinationJob>> m_jobs;
    // The wide copy of the module's list.
    std::vector<std::wstring> m_names;
    std::vector<ExportDestinationEntry> m_entries;
    std::vector<const void*> m_entryPointers;
    ExportModuleList m_list;
    std::wstring m_lastError;
    ExportOptionBlock* m_converted = nullptr;
};

/// Whether the file exports the 8-bit destination entry points with a converter of each direction.
bool isAnsiDestinationModule(const std::wstring& path);

} // namespace zentyr
