// DSExportFormatLibrary stands for one export-format module (interfaces/ExportModule.h): it loads the module on first
// use, binds its entry points by name, and calls them for the server. The list of installed modules owns the binders;
// a binder is used on the host's thread only.
//
// Every operation loads the module first. When it cannot be loaded, or lacks an optional entry point, the operation
// does not call the module and answers "unavailable" (7), or 0 where the module would answer a number or a pointer.
#pragma once

#include "export/DSExportModuleLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSExportFormatLibrary final : public DSExportModuleLibrary
{
public:
    /// The value handed to the module's initialise entry point.
    DSExportFormatLibrary(std::wstring path, std::uint32_t initialisationArgument);
    ~DSExportFormatLibrary() override;

    /// A binder when the file is a wide format module (it exports UXFInitializeW), else null. The binder is not loaded.
    static std::unique_ptr<DSExportFormatLibrary> create(const std::wstring& path,
                                                         std::uint32_t initialisationArgument);

    std::int32_t terminate();
    std::int32_t initJob(HWND parent, const void* reportRecord, std::uint32_t formatIndex,
                         const ExportOptionBlock* options, ExportJob* job, const void** jobInformation);
    std::int32_t startJob(ExportJob job, const ExportEngineCallbacks* callbacks);
    std::int32_t endJob(ExportJob job);
    std::int32_t processRecord(ExportJob job, std::uint32_t levelsEnding, std::int16_t lastRecord);
    std::int32_t processRecordEx(ExportJob job, const ExportRecordPosition* position);
    std::int32_t callerFreesEncodedOptions();
    std::uint16_t getPageN(ExportJob job);
    /// `needed` is preset to 1.
    std::int32_t pageNeeded(ExportJob job, std::uint32_t page, std::int32_t& needed);
    std::int32_t processPage(ExportJob job, std::uint32_t page, bool lastPage, const wchar_t* pageFile);
    std::int32_t processMemPage(ExportJob job, std::uint32_t page, bool lastPage, HGLOBAL records, std::uint32_t size);
    std::uint16_t getNPageRanges(ExportJob job);
    /// Both are preset to 1.
    std::int32_t getNthPageRange(ExportJob job, std::uint16_t range, std::uint32_t& first, std::uint32_t& last);

    bool hasProcessMemPage() const { return m_hasProcessMemPage; }
    bool hasProcessRecordEx() const { return m_hasProcessRecordEx; }
    bool hasCallerFreesEncodedOptions() const { return m_hasCallerFreesEncodedOptions; }

protected:
    Status onLoaded() override;

private:
    UXFInitializeW m_initialize = nullptr;
    UXFInitExportFormatW m_initExportFormat = nullptr;
    UXFStartJobW m_startJob = nullptr;
    UXFEndJobW m_endJob = nullptr;
    UXFProcessRecordW m_processRecord = nullptr;
    UXFProcessRecordExW m_processRecordEx = nullptr;
    UXFGetPageNW m_getPageN = nullptr;
    UXFPageNeededW m_pageNeeded = nullptr;
    UXFGetNPageRangesW m_getNPageRanges = nullptr;
    UXFGetNthPageRangeW m_getNthPageRange = nullptr;
    UXFProcessPageW m_processPage = nullptr;
    UXFProcessMemPageW m_processMemPage = nullptr;
    UXFCallerFreesEncodedOptionsW m_callerFreesEncodedOptions = nullptr;

    bool m_hasProcessMemPage = false;
    bool m_hasProcessRecordEx = false;
    bool m_hasCallerFreesEncodedOptions = false;
};

/// The binders of the format modules on the module search path: every "ztxf_*.dll" first, then the files of
/// `olderPattern` ("u2f*.dll") that no newer module replaces. Each base name is taken once, the first found.
std::vector<std::unique_ptr<DSExportFormatLibrary>> enumerateFormatModules(const std::wstring& olderPattern,
                                                                           std::uint32_t initialisationArgument);

/// The folders in which export modules are looked for, in their order.
struct FileSearchPath exportModuleSearchPath();

/// Whether a module's file matches a module name of the report's tables ("UXFPDF.DLL" matches "ztxf_pdf.dll"): the
/// names' base names agree, without case, once a second character "x" is read as "2" and, for formats, "u2f" as
/// "ztxf_".
bool isSameFormatModule(std::wstring_view moduleName, std::wstring_view fileName);

} // namespace zentyr
