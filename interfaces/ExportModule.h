// The entry points of an export module, as the server finds and calls them, and the packed structures that pass
// between the two.
//
// An export-format module ("ztxf_*.dll", or the older "u2f*.dll") turns a report into a file: it is given the report's
// pages one at a time as encapsulated page files (interfaces/EpfRecords.h), or its records. An export-destination
// module ("u2d*.dll") delivers the files that a format wrote. The server loads a module by name, binds the entry
// points below by their plain names, and calls them with the standard calling convention.
//
// Every structure begins with a 16-bit field holding its own size, and has no gaps: a pointer is 4 bytes in the 32-bit
// build, so the offsets below are those of the 32-bit modules; the 64-bit build keeps the order with wider pointers.
// Texts are zero-terminated UTF-16 for the wide entry points. What a module hands out stays its own until the server
// gives it back through the matching free entry point.
#pragma once

#include "interfaces/ExportRecords.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// The server's version as major x 65536 + minor, given to every initialise entry point.
inline constexpr std::uint32_t exportServerVersion = 0x000A0000;

/// What the entry points answer. Any value not named here is a failure.
enum class ExportResult : std::int32_t {
    ok = 0,
    cancelled = 6,   ///< the user cancelled
    unavailable = 7, ///< from initialise: the module cannot run here; from the server's binder: not loaded or absent
    unavailableDestination = -1, ///< a destination's second form of "unavailable"
};

/// The interface versions that a format module may report (its GetVersion entry point).
enum class FormatInterfaceVersion : std::uint16_t {
    v0100 = 0x0100,
    v0452 = 0x0452,
    v0500 = 0x0500,
    v0800 = 0x0800, ///< from here on format entries carry their export kind
    v0801 = 0x0801,
    v0806 = 0x0806,
};

/// The interface versions that a destination module may report.
enum class DestinationInterfaceVersion : std::uint16_t { v0100 = 0x0100, v0500 = 0x0500 };

/// What a format module's entry says of itself: the export road and the kind of sink the server runs.
enum class ExportFormatKind : std::uint16_t {
    records = 0,
    pages = 2,
    reportFile = 3,
    recordsFlat = 9,
    pagesFlat = 10,
};

/// Bits of a format entry's page flags.
enum class FormatPageFlag : std::uint32_t {
    keepEmptyObjects = 0x0003,  ///< objects without content of their own (versions above 0x0800)
    fieldFormatDetail = 0x0002, ///< versions above 0x0800
    onlyMarkedObjects = 0x0008, ///< write only the objects whose definition is marked for export
    /// The same bit as the page road reads it: string fields whose text has formatting of its own come with their
    /// lines and runs.
    complexFormatting = 0x0008,
    markPages = 0x0020,
};

/// Bits of a format entry's picture encapsulation; both or neither mean both.
enum class FormatPictureFlag : std::uint16_t { bitmaps = 0x0001, metafiles = 0x0100 };

/// A module's own handle of one job.
using ExportJob = void*;

#pragma pack(push, 1)

/// A module's list of formats or destinations. The module owns it and the entries.
struct ExportModuleList
{
    std::uint16_t size = sizeof(ExportModuleList);
    std::uint16_t count = 0;
    const void* const* entries = nullptr; ///< `count` pointers to ExportFormatEntry or ExportDestinationEntry
};

struct ExportDestinationEntry
{
    std::uint16_t size = sizeof(ExportDestinationEntry);
    const wchar_t* displayName = nullptr;
    std::uint32_t index = 0; ///< handed back to InitExportDestination and FreeDestinationOptions
};

/// A format entry. Older modules give a shorter one; the server reads the bytes past `size` as 0.
struct ExportFormatEntry
{
    std::uint16_t size = sizeof(ExportFormatEntry);
    const wchar_t* displayName = nullptr;
    std::uint32_t index = 0;     ///< handed back to InitExportFormat and FreeFormatOptions
    std::uint16_t sinkValue = 0; ///< kept by the server's export sink
    std::uint16_t unused12 = 0;
    std::uint16_t kind = 0;      ///< an ExportFormatKind, read from version 0x0800 on
    std::uint32_t pageFlags = 0; ///< FormatPageFlag bits
    std::uint8_t unused20[6] = {};
    std::uint16_t pictures = 0; ///< FormatPictureFlag bits
};

/// The head of every option block; the rest is the module's own.
struct ExportOptionBlock
{
    std::uint16_t size = sizeof(ExportOptionBlock);
};

/// What a destination's InitExportDestination gives back.
struct ExportDestinationOutput
{
    std::uint16_t size = sizeof(ExportDestinationOutput);
    std::uint32_t values[5] = {};
    std::uint16_t textCount = 0;
    const wchar_t* const* texts = nullptr;
    std::uint32_t moreValues[6] = {};
};

/// What InitExportFormat announces of a job: the files that it will write, the first being file 0.
struct ExportFormatJobEntry
{
    std::uint16_t size = sizeof(ExportFormatJobEntry);
    std::uint32_t value = 0;
    const wchar_t* texts[4] = {};       ///< the module's own; any may be null
    const wchar_t* extension = nullptr; ///< of the file, without its dot
};

struct ExportFormatJobInformation
{
    std::uint16_t size = sizeof(ExportFormatJobInformation);
    std::uint16_t count = 0;
    const ExportFormatJobEntry* const* entries = nullptr;
};

/// The page-range block of the page formats' options (PDF among them).
struct ExportPageRangeOptions
{
    std::uint16_t size = sizeof(ExportPageRangeOptions);
    std::uint16_t unused2 = 0;
    std::uint32_t hasRange = 0; ///< 1: only firstPage to lastPage; 0: every page
    std::uint8_t unused8[8] = {};
    std::uint32_t firstPage = 0;
    std::uint32_t lastPage = 0;
};

/// The output-file rows of the engine's callback table; the context is the table's, and comes first. Mode 0 asks
/// for a file to write from its beginning. Both answer 0 on success.
using ExportOpenOutput = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex, std::uint32_t mode,
                                                  std::uint32_t* grantedMode);
using ExportWriteOutput = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex, const void* data,
                                                   std::uint32_t length);

// The rows of the engine's callback table that serve the record formats. Each answers an ExportCallbackResult; the
// records handed out are the engine's and stay valid until the next call of the same row. A value is a raw value
// block of the field's type.
using ExportBeginSections = std::int32_t(__stdcall*)(void* context, const void* bandOrAreaPair, std::int32_t evaluate);
using ExportEndSection = std::int32_t(__stdcall*)(void* context);
using ExportBeginSection = std::int32_t(__stdcall*)(void* context, const SectionRecord* section, std::int32_t evaluate);
using ExportGetLineItemText = std::int32_t(__stdcall*)(void* context, const LineItemRecord* item,
                                                       const ValueTextRecord** text, std::int32_t* duplicate);
using ExportGetLineItemValue = std::int32_t(__stdcall*)(void* context, const LineItemRecord* item, const void** value,
                                                        std::int32_t* duplicate);
using ExportFormatLineItemValue = std::int32_t(__stdcall*)(void* context, const LineItemRecord* item,
                                                           std::int32_t applyOverrides, std::int32_t reserved,
                                                           const void* value, const ValueTextRecord** text);
using ExportGetFieldText = std::int32_t(__stdcall*)(void* context, const FieldObjectRecord* field,
                                                    const ValueTextRecord** text, std::int32_t* duplicate);
using ExportGetFieldValue = std::int32_t(__stdcall*)(void* context, const FieldObjectRecord* field, const void** value,
                                                     std::int32_t* duplicate);
using ExportFormatFieldValue = std::int32_t(__stdcall*)(void* context, const FieldObjectRecord* field,
                                                        std::int32_t applyOverrides, std::int32_t reserved,
                                                        const void* value, const ValueTextRecord** text);
using ExportGetLegacyGridTable = std::int32_t(__stdcall*)(void* context, const GridTableRecord** table);
using ExportGetGridTable = std::int32_t(__stdcall*)(void* context, const GridObjectRecord* grid,
                                                    const GridTableRecord** table);
using ExportGetPicture = std::int32_t(__stdcall*)(void* context, const PictureRecord* picture, HANDLE* handle);
using ExportGetObjectPicture = std::int32_t(__stdcall*)(void* context, const ObjectRecord* object, HANDLE* handle);
using ExportGetFont = std::int32_t(__stdcall*)(void* context, const FontRecord* font, FontRecord** evaluated);
using ExportGetFontForValue = std::int32_t(__stdcall*)(void* context, const FontRecord* font, FontRecord** evaluated,
                                                       const void* value);
using ExportGetBorder = std::int32_t(__stdcall*)(void* context, const BorderRecord* border,
                                                 const BorderRecord** evaluated);
using ExportGetBorderForValue = std::int32_t(__stdcall*)(void* context, const BorderRecord* border,
                                                         const BorderRecord** evaluated, const void* value);
using ExportGetFieldFormat = std::int32_t(__stdcall*)(void* context, const FieldFormatRecord* format,
                                                      std::int32_t reserved, const FieldFormatRecord** evaluated);
using ExportGetFieldFormatForValue = std::int32_t(__stdcall*)(void* context, const FieldFormatRecord* format,
                                                              std::int32_t reserved,
                                                              const FieldFormatRecord** evaluated, const void* value);
using ExportGetObjectFormat = std::int32_t(__stdcall*)(void* context, const ObjectFormatRecord* format,
                                                       const ObjectFormatRecord** evaluated);
using ExportGetObjectFormatForValue = std::int32_t(__stdcall*)(void* context, const ObjectFormatRecord* format,
                                                               const ObjectFormatRecord** evaluated, const void* value);
using ExportGetSectionFormat = std::int32_t(__stdcall*)(void* context, const SectionFormatRecord* format,
                                                        const SectionFormatRecord** evaluated);
using ExportExportSubreport = std::int32_t(__stdcall*)(void* context, const SubreportRecord* subreport,
                                                       ExportJob subreportJob);
using ExportGetPosition = std::int32_t(__stdcall*)(void* context, ExportPositionRecord* position);
using ExportGetGroupPath = std::int32_t(__stdcall*)(void* context, std::int16_t level, ExportGroupPathRecord* path);
using ExportGetFormattedFieldText = std::int32_t(__stdcall*)(void* context, const FieldObjectRecord* field,
                                                             const TextRecord** text, std::int32_t* duplicate);
using ExportGetFormattedTextObject = std::int32_t(__stdcall*)(void* context, const TextRecord* textObject,
                                                              const TextRecord** text);
using ExportGetSubreportCaption = std::int32_t(__stdcall*)(void* context, const SubreportRecord* subreport,
                                                           const wchar_t** caption);

/// What the record rows of the callback table answer.
enum class ExportCallbackResult : std::int32_t {
    ok = 0,
    notHere = 1,     ///< a subreport's engine exports no subreports of its own
    failed = 2,      ///< out of memory, a formula or format failed, no picture was made
    badArgument = 5, ///< or no job has started
    unavailable = 7, ///< not in this kind of engine
};

/// The table of callbacks that the server's export engine hands to StartJob. Apart from the two output-file rows, its
/// rows serve the record formats and belong to the engine.
struct ExportEngineCallbacks
{
    std::uint16_t size = sizeof(ExportEngineCallbacks);
    void* context = nullptr;
    HDC memoryContext = nullptr; ///< compatible with the report's printer
    ExportBeginSections beginSections = nullptr;
    ExportEndSection endSection = nullptr;
    ExportEndSection reevaluateSections = nullptr;
    ExportGetLineItemText getFieldObjectText = nullptr;
    ExportGetLineItemValue getFieldObjectValue = nullptr;
    ExportFormatLineItemValue formatFieldObjectValue = nullptr;
    ExportGetLegacyGridTable getGridTableLegacy = nullptr;
    ExportOpenOutput openOutput = nullptr;
    ExportWriteOutput writeOutput = nullptr;
    ExportGetPicture getObjectPicture = nullptr;
    ExportBeginSection beginSection = nullptr;
    ExportGetFieldText getFieldText = nullptr;
    ExportGetFieldValue getFieldValue = nullptr;
    ExportFormatFieldValue formatFieldValue = nullptr;
    ExportGetGridTable getGridTable = nullptr;
    ExportGetObjectPicture getObjectPictureChecked = nullptr;
    ExportGetFont getFontRecord = nullptr;
    ExportGetBorder getBorderRecord = nullptr;
    ExportGetFieldFormat getFieldFormatRecord = nullptr;
    ExportGetObjectFormat getObjectFormatRecord = nullptr;
    ExportGetSectionFormat getSectionFormatRecord = nullptr;
    ExportExportSubreport exportSubreport = nullptr;
    ExportGetPosition getPosition = nullptr;
    ExportGetGroupPath getGroupPath = nullptr;
    ExportGetFontForValue getFontRecordForValue = nullptr;
    ExportGetBorderForValue getBorderRecordForValue = nullptr;
    ExportGetFieldFormatForValue getFieldFormatRecordForValue = nullptr;
    ExportGetObjectFormatForValue getObjectFormatRecordForValue = nullptr;
    ExportGetFormattedFieldText getFormattedFieldText = nullptr;
    ExportGetFormattedTextObject getFormattedTextObject = nullptr;
    ExportGetSubreportCaption getSubreportCaption = nullptr;
    ExportGetGridTable getLabelledGridTable = nullptr; ///< as getGridTable, with the headings' labels
};

#pragma pack(pop)

static_assert(sizeof(void*) != 4 || sizeof(ExportModuleList) == 8);
static_assert(sizeof(void*) != 4 || sizeof(ExportDestinationEntry) == 10);
static_assert(sizeof(void*) != 4 ||
              (sizeof(ExportFormatEntry) == 28 && offsetof(ExportFormatEntry, index) == 6 &&
               offsetof(ExportFormatEntry, sinkValue) == 10 && offsetof(ExportFormatEntry, kind) == 14 &&
               offsetof(ExportFormatEntry, pageFlags) == 16 && offsetof(ExportFormatEntry, pictures) == 26));
static_assert(sizeof(void*) != 4 ||
              (sizeof(ExportEngineCallbacks) == 138 && offsetof(ExportEngineCallbacks, beginSections) == 10 &&
               offsetof(ExportEngineCallbacks, openOutput) == 38 &&
               offsetof(ExportEngineCallbacks, writeOutput) == 42 &&
               offsetof(ExportEngineCallbacks, exportSubreport) == 94 &&
               offsetof(ExportEngineCallbacks, getLabelledGridTable) == 134));
static_assert(sizeof(void*) != 4 ||
              (sizeof(ExportDestinationOutput) == 52 && offsetof(ExportDestinationOutput, textCount) == 22 &&
               offsetof(ExportDestinationOutput, texts) == 24 && offsetof(ExportDestinationOutput, moreValues) == 28));

// What a destination module is told of an export: before it, the files that the format will write; after it, the
// files that it wrote. The server owns both and their texts.
#pragma pack(push, 1)

/// One format file of the job information.
struct DestinationFormatEntry
{
    std::uint16_t size = sizeof(DestinationFormatEntry);
    std::uint32_t value = 0;                  ///< 2: the format job entry's value
    const wchar_t* texts[4] = {};             ///< 6, 10, 14, 18: the format job entry's texts
    const wchar_t* applicationText = nullptr; ///< 22
    const wchar_t* filePattern = nullptr;     ///< 26: the title's file name with the entry's extension ("Q1.pdf")
    const wchar_t* extension = nullptr;       ///< 30
};

/// Handed to the destination's InitExportDestination: what the format is about to write.
struct DestinationJobInfo
{
    std::uint16_t size = sizeof(DestinationJobInfo);
    std::uint32_t formatIndex = 0;                          ///< 2
    ExportJob formatJob = nullptr;                          ///< 6: the format job's handle
    std::uint16_t entryCount = 0;                           ///< 10
    const DestinationFormatEntry* const* entries = nullptr; ///< 12
    const wchar_t* title = nullptr;                         ///< 16: the export's title
    const wchar_t* reportTitle = nullptr;                   ///< 20
    const wchar_t* comments = nullptr;                      ///< 24: null for a subreport
    std::uint32_t one = 1;                                  ///< 28
};

/// A callback of the delivery request: the context and a file index, and for the last two three values more.
using DeliveryFileCallback = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex);
using DeliveryFileCallbackEx = std::int32_t(__stdcall*)(void* context, std::uint16_t fileIndex, std::uint32_t a,
                                                        std::uint32_t b, std::uint32_t c);

/// Handed to the destination's ExportToDestination: the files that the format wrote.
struct DeliveryRequest
{
    std::uint16_t size = sizeof(DeliveryRequest);
    std::uint16_t fileCount = 0;                ///< 2
    const wchar_t* const* fileNames = nullptr;  ///< 4: null for a file without a name
    void* context = nullptr;                    ///< 8
    DeliveryFileCallback callbacks[3] = {};     ///< 12, 16, 20
    DeliveryFileCallbackEx callbacksEx[2] = {}; ///< 24, 28
};

#pragma pack(pop)

static_assert(sizeof(void*) != 4 || sizeof(DestinationFormatEntry) == 34);
static_assert(sizeof(void*) != 4 || (sizeof(DestinationJobInfo) == 32 && offsetof(DestinationJobInfo, entries) == 12));
static_assert(sizeof(void*) != 4 || sizeof(DeliveryRequest) == 32);

/// The format entries that the server reads at most; the rest of a longer entry is the module's. These are 28 bytes in
/// the 32-bit build, and the same fields with a wider pointer in the 64-bit one, so that the picture forms at its end
/// are read in either.
inline constexpr std::size_t formatEntryReadSize = sizeof(ExportFormatEntry);
static_assert(sizeof(void*) != 4 || formatEntryReadSize == 28);

// The entry points of a format module, as the server calls them. Those marked optional may be absent.
using UXFInitializeW = std::int32_t(__stdcall*)(std::uint32_t serverVersion);
using UXFTerminateW = std::int32_t(__stdcall*)();
using UXFGetVersionW = std::uint16_t(__stdcall*)();
using UXFGetExportFormatsW = const ExportModuleList*(__stdcall*)();
using UXFInitExportFormatW = std::int32_t(__stdcall*)(HWND parent, const void* reportRecord, std::uint32_t formatIndex,
                                                      const ExportOptionBlock* options, ExportJob* job,
                                                      const void** jobInformation);
using UXFTermExportFormatW = std::int32_t(__stdcall*)(ExportJob job, std::int32_t dropped);
using UXFEncodeFormatOptionsW = std::int32_t(__stdcall*)(ExportJob job, ExportOptionBlock** block,
                                                         std::uint16_t* length);
using UXFDecodeFormatOptionsW = std::int32_t(__stdcall*)(ExportJob job, ExportOptionBlock** block);
using UXFFreeFormatOptionsW = std::int32_t(__stdcall*)(std::uint32_t formatIndex, ExportOptionBlock* block);
using UXFStartJobW = std::int32_t(__stdcall*)(ExportJob job, const ExportEngineCallbacks* callbacks);
using UXFEndJobW = std::int32_t(__stdcall*)(ExportJob job);
/// `levelsEnding`: the group levels that end after this record; `lastRecord` is 1 at the last record.
using UXFProcessRecordW = std::int32_t(__stdcall*)(ExportJob job, std::uint32_t levelsEnding, std::int32_t lastRecord);
using UXFProcessRecordExW = std::int32_t(__stdcall*)(ExportJob job, const ExportRecordPosition* position); ///< optional
using UXFGetPageNW = std::uint16_t(__stdcall*)(ExportJob job);
/// Optional. `needed` comes preset to 1.
using UXFPageNeededW = std::int32_t(__stdcall*)(ExportJob job, std::uint32_t page, std::int32_t* needed);
/// Optional. 0: pages are offered one by one through PageNeeded.
using UXFGetNPageRangesW = std::uint16_t(__stdcall*)(ExportJob job);
/// Optional. Both come preset to 1; a first page of 0 counts as 1, a last page of 0 runs to the end.
using UXFGetNthPageRangeW = std::int32_t(__stdcall*)(ExportJob job, std::uint16_t range, std::uint32_t* first,
                                                     std::uint32_t* last);
/// Optional. `pageFile` names a file that holds the page's encapsulated records.
using UXFProcessPageW = std::int32_t(__stdcall*)(ExportJob job, std::uint32_t page, std::int32_t lastPage,
                                                 const wchar_t* pageFile);
/// Optional. `records` is a global memory handle of `size` bytes.
using UXFProcessMemPageW = std::int32_t(__stdcall*)(ExportJob job, std::uint32_t page, std::int32_t lastPage,
                                                    HGLOBAL records, std::uint32_t size);
/// Null when there is no error text; job 0 asks for the error of a failed InitExportFormat.
using UXFGetErrorTextW = const wchar_t*(__stdcall*)(ExportJob job);
using UXFCallerFreesEncodedOptionsW = std::int32_t(__stdcall*)(); ///< optional

/// The names by which the server binds a format module's entry points.
namespace formatEntryPoint {
inline constexpr char initialize[] = "UXFInitializeW";
inline constexpr char terminate[] = "UXFTerminateW";
inline constexpr char getVersion[] = "UXFGetVersionW";
inline constexpr char getExportFormats[] = "UXFGetExportFormatsW";
inline constexpr char initExportFormat[] = "UXFInitExportFormatW";
inline constexpr char termExportFormat[] = "UXFTermExportFormatW";
inline constexpr char encodeFormatOptions[] = "UXFEncodeFormatOptionsW";
inline constexpr char decodeFormatOptions[] = "UXFDecodeFormatOptionsW";
inline constexpr char freeFormatOptions[] = "UXFFreeFormatOptionsW";
inline constexpr char startJob[] = "UXFStartJobW";
inline constexpr char endJob[] = "UXFEndJobW";
inline constexpr char processRecord[] = "UXFProcessRecordW";
inline constexpr char processRecordEx[] = "UXFProcessRecordExW";
inline constexpr char getPageN[] = "UXFGetPageNW";
inline constexpr char pageNeeded[] = "UXFPageNeededW";
inline constexpr char getNPageRanges[] = "UXFGetNPageRangesW";
inline constexpr char getNthPageRange[] = "UXFGetNthPageRangeW";
inline constexpr char processPage[] = "UXFProcessPageW";
inline constexpr char processMemPage[] = "UXFProcessMemPageW";
inline constexpr char getErrorText[] = "UXFGetErrorTextW";
inline constexpr char callerFreesEncodedOptions[] = "UXFCallerFreesEncodedOptionsW";
} // namespace formatEntryPoint

// The entry points of a destination module. The job information and the delivery request are the server's
// structures of its export sink.
using UXDInitializeW = std::int32_t(__stdcall*)(std::uint32_t serverVersion);
using UXDTerminateW = std::int32_t(__stdcall*)();
using UXDGetVersionW = std::uint16_t(__stdcall*)();
using UXDGetExportDestinationsW = const ExportModuleList*(__stdcall*)();
using UXDInitExportDestinationW = std::int32_t(__stdcall*)(HWND parent, std::uint32_t destinationIndex,
                                                           const ExportOptionBlock* options, const void* jobInformation,
                                                           ExportJob* job, const ExportDestinationOutput** output);
using UXDTermExportDestinationW = std::int32_t(__stdcall*)(ExportJob job, std::int32_t dropped);
using UXDEncodeDestinationOptionsW = std::int32_t(__stdcall*)(ExportJob job, ExportOptionBlock** block,
                                                              std::uint16_t* length);
using UXDDecodeDestinationOptionsW = std::int32_t(__stdcall*)(ExportJob job, ExportOptionBlock** block);
using UXDFreeDestinationOptionsW = std::int32_t(__stdcall*)(std::uint32_t destinationIndex, ExportOptionBlock* block);
using UXDExportToDestinationW = std::int32_t(__stdcall*)(ExportJob job, const void* request);
using UXDGetErrorTextW = const wchar_t*(__stdcall*)(ExportJob job);

/// The names by which the server binds a wide destination module's entry points. Of the two forms of each option
/// converter, one must be there.
namespace destinationEntryPoint {
inline constexpr char initialize[] = "UXDInitializeW";
inline constexpr char terminate[] = "UXDTerminateW";
inline constexpr char getVersion[] = "UXDGetVersionW";
inline constexpr char getExportDestinations[] = "UXDGetExportDestinationsW";
inline constexpr char initExportDestination[] = "UXDInitExportDestinationW";
inline constexpr char termExportDestination[] = "UXDTermExportDestinationW";
inline constexpr char encodeDestinationOptions[] = "UXDEncodeDestinationOptionsW";
inline constexpr char decodeDestinationOptions[] = "UXDDecodeDestinationOptionsW";
inline constexpr char freeDestinationOptions[] = "UXDFreeDestinationOptionsW";
inline constexpr char exportToDestination[] = "UXDExportToDestinationW";
inline constexpr char getErrorText[] = "UXDGetErrorTextW";
inline constexpr char ansiToWideOptions[] = "UXDA2WDestinationOptions";
inline constexpr char ansiToWideOptionsEx[] = "UXDA2WDestinationOptionsEx";
inline constexpr char wideToAnsiOptions[] = "UXDDestinationOptionsW2A";
inline constexpr char wideToAnsiOptionsEx[] = "UXDW2ADestinationOptionsEx";
inline constexpr char ansiInitialize[] = "UXDInitialize";
} // namespace destinationEntryPoint

/// A module's base name without folder or extension, as the server compares them (without case).
inline constexpr wchar_t pdfFormatModuleName[] = L"ztxf_pdf";

} // namespace zentyr
