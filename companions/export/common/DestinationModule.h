// The skeleton of an export-destination module, beside that of the format modules (FormatModule.h). A module
// describes itself once (its destinations and how to start a job) and its Dll file says
// ZENTYR_DESTINATION_MODULE_ENTRY_POINTS(description); the wide entry points of interfaces/ExportModule.h then call
// the module's DestinationJob. No exception leaves an entry point, and a job's error text lives as long as the job.
//
// Option blocks that the module hands out (encoded, decoded or converted) are single allocations that the server
// gives back through FreeDestinationOptions; a block's texts lie inside it.
#pragma once

#include "companions/export/common/ModuleJob.h"
#include "interfaces/ExportModule.h"

#include <memory>
#include <string>

namespace zentyr {

/// One destination job, from InitExportDestination to TermExportDestination.
class DestinationJob : public ModuleJob
{
public:
    /// What the job tells the server: the files it wants the format's output written to, in its texts.
    virtual const ExportDestinationOutput& output() const = 0;
    /// The options in force, as a block for FreeDestinationOptions.
    virtual ExportOptionBlock* encodeOptions() const = 0;
    /// The files that the format wrote.
    virtual ExportResult deliver(const DeliveryRequest& request) = 0;
};

/// What a destination module says of itself.
struct DestinationModuleDescription
{
    DestinationInterfaceVersion version;
    const ExportModuleList& destinations;
    /// Null, with the text in `error`, when the job cannot start; `cancelled` is set when the user declined the
    /// options that the module asked for. Without `options` the module asks the user for them, over `parent`.
    std::unique_ptr<DestinationJob> (*createJob)(HWND parent, std::uint32_t destinationIndex,
                                                 const ExportOptionBlock* options,
                                                 const DestinationJobInfo* information, std::wstring& error,
                                                 bool& cancelled);
    /// The module's block in the other form; null when the block is not one of the module's. Both allocate a block
    /// for FreeDestinationOptions.
    ExportOptionBlock* (*ansiToWide)(const ExportOptionBlock& block);
    ExportOptionBlock* (*wideToAnsi)(const ExportOptionBlock& block);
};

namespace destinationModule {

std::int32_t initExportDestination(const DestinationModuleDescription& module, HWND parent, std::uint32_t index,
                                   const ExportOptionBlock* options, const void* information, ExportJob* job,
                                   const ExportDestinationOutput** output);
std::int32_t termExportDestination(ExportJob job);
std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length);
std::int32_t freeOptions(ExportOptionBlock* block);
std::int32_t exportToDestination(ExportJob job, const void* request);
std::int32_t convert(ExportOptionBlock* (*conversion)(const ExportOptionBlock&), const ExportOptionBlock* block,
                     ExportOptionBlock** converted);
const wchar_t* getErrorText(ExportJob job);

} // namespace destinationModule
} // namespace zentyr

// The entry points, as the server binds them by name. `description` names a function that gives the module's
// DestinationModuleDescription.
#define ZENTYR_DESTINATION_MODULE_ENTRY_POINTS(description)                                                            \
    extern "C" {                                                                                                       \
    std::int32_t __stdcall UXDInitializeW(std::uint32_t)                                                               \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    std::int32_t __stdcall UXDTerminateW()                                                                             \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    std::uint16_t __stdcall UXDGetVersionW()                                                                           \
    {                                                                                                                  \
        return static_cast<std::uint16_t>(description().version);                                                      \
    }                                                                                                                  \
    const ::zentyr::ExportModuleList* __stdcall UXDGetExportDestinationsW()                                            \
    {                                                                                                                  \
        return &description().destinations;                                                                            \
    }                                                                                                                  \
    std::int32_t __stdcall UXDInitExportDestinationW(HWND parent, std::uint32_t index,                                 \
                                                     const ::zentyr::ExportOptionBlock* options,                       \
                                                     const void* information, ::zentyr::ExportJob* job,                \
                                                     const ::zentyr::ExportDestinationOutput** output)                 \
    {                                                                                                                  \
        return ::zentyr::destinationModule::initExportDestination(description(), parent, index, options, information,  \
                                                                  job, output);                                        \
    }                                                                                                                  \
    std::int32_t __stdcall UXDTermExportDestinationW(::zentyr::ExportJob job, std::int32_t)                            \
    {                                                                                                                  \
        return ::zentyr::destinationModule::termExportDestination(job);                                                \
    }                                                                                                                  \
    std::int32_t __stdcall UXDEncodeDestinationOptionsW(::zentyr::ExportJob job, ::zentyr::ExportOptionBlock** block,  \
                                                        std::uint16_t* length)                                         \
    {                                                                                                                  \
        return ::zentyr::destinationModule::encodeOptions(job, block, length);                                         \
    }                                                                                                                  \
    std::int32_t __stdcall UXDDecodeDestinationOptionsW(::zentyr::ExportJob job, ::zentyr::ExportOptionBlock** block)  \
    {                                                                                                                  \
        std::uint16_t length = 0;                                                                                      \
        return ::zentyr::destinationModule::encodeOptions(job, block, &length);                                        \
    }                                                                                                                  \
    std::int32_t __stdcall UXDFreeDestinationOptionsW(std::uint32_t, ::zentyr::ExportOptionBlock* block)               \
    {                                                                                                                  \
        return ::zentyr::destinationModule::freeOptions(block);                                                        \
    }                                                                                                                  \
    std::int32_t __stdcall UXDExportToDestinationW(::zentyr::ExportJob job, const void* request)                       \
    {                                                                                                                  \
        return ::zentyr::destinationModule::exportToDestination(job, request);                                         \
    }                                                                                                                  \
    const wchar_t* __stdcall UXDGetErrorTextW(::zentyr::ExportJob job)                                                 \
    {                                                                                                                  \
        return ::zentyr::destinationModule::getErrorText(job);                                                         \
    }                                                                                                                  \
    std::int32_t __stdcall UXDA2WDestinationOptions(const ::zentyr::ExportOptionBlock* block,                          \
                                                    ::zentyr::ExportOptionBlock** converted, std::uint32_t*)           \
    {                                                                                                                  \
        return ::zentyr::destinationModule::convert(description().ansiToWide, block, converted);                       \
    }                                                                                                                  \
    std::int32_t __stdcall UXDDestinationOptionsW2A(const ::zentyr::ExportOptionBlock* block,                          \
                                                    ::zentyr::ExportOptionBlock** converted, std::uint32_t*)           \
    {                                                                                                                  \
        return ::zentyr::destinationModule::convert(description().wideToAnsi, block, converted);                       \
    }                                                                                                                  \
    }
