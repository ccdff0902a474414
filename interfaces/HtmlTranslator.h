// The page translator "zovedi32.dll": it turns one encapsulated page file (interfaces/EpfRecords.h), or a group-tree
// file, into an HTML file for a web viewer. The server finds it in the folder of the shared modules, binds the five
// entry points below by their names, and calls them with the standard calling convention:
//
//     EXInitialize(256)                                  once, after loading; 0 is success
//     EXInitPageExport(256, request, null, options, null, output, &job)
//     EXFormatPage(job)                                  writes the output file; 0 is success
//     EXTermPageExport(job, 0)                           after EXInitPageExport succeeded, whatever EXFormatPage gave
//     EXTerminate()                                      before the module is freed
//
// Each record begins with a 16-bit field holding its size and has no gaps: a text is a pointer to zero-terminated
// 8-bit text in the system's code page, 4 bytes in the 32-bit build, so the offsets below are those of the 32-bit
// module; the 64-bit build keeps the order with wider pointers. What the server passes stays its own; the module copies
// what it keeps past the call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// Passed to EXInitialize and EXInitPageExport.
inline constexpr std::uint32_t htmlTranslatorVersion = 256;

inline constexpr char htmlTranslatorModuleName[] = "zovedi32.dll";

namespace htmlTranslatorEntryPoint {
inline constexpr char initialize[] = "EXInitialize";
inline constexpr char terminate[] = "EXTerminate";
inline constexpr char initPageExport[] = "EXInitPageExport";
inline constexpr char termPageExport[] = "EXTermPageExport";
inline constexpr char formatPage[] = "EXFormatPage";
} // namespace htmlTranslatorEntryPoint

/// What the input file holds.
enum class HtmlTranslationMode : std::uint16_t { page = 0, groupTree = 1 };

/// How the page is laid out (the options' `layout`).
enum class HtmlPageLayout : std::uint16_t {
    withLinks = 1,     ///< a page with drill-down links, in a window of its own
    treeWithLinks = 3, ///< a group tree whose entries lead to their groups' pages
    framePage = 4,     ///< a page with drill-down links, shown in the viewer's page frame
    plain = 5,         ///< no links
};

/// The state of a toolbar part (the options' `...Shown` words).
enum class HtmlToolbarPart : std::uint16_t { shown = 1, hidden = 2 };

#pragma pack(push, 1)

struct HtmlTranslationRequest
{
    std::uint16_t size;
    const char* inputFile;   ///< the page file or the group-tree file
    const char* baseAddress; ///< the address that links lead to; may be empty
    const char* groupPath;   ///< the group numbers in decimal, joined by "-"
    HtmlTranslationMode mode;
    std::uint8_t reserved1;
    std::uint32_t reserved2;
    std::uint8_t reserved3;
    std::uint32_t reserved4;
};

struct HtmlOutputFile
{
    std::uint16_t size;
    const char* name;
};

struct HtmlTranslationOptions
{
    std::uint16_t size;
    std::uint16_t isPage;         ///< 0 for a group tree
    const char* treeImageFolder;  ///< a group tree: "images/"
    std::uint32_t drillDownLinks; ///< 0 or 1
    const char* linkTarget;       ///< a group tree with links: "_parent"
    HtmlPageLayout layout;
    std::uint8_t reserved1[8];
    const char* imageFolder;  ///< a page: where its pictures go
    std::uint16_t outputKind; ///< 2 a page, 3 a group tree
    std::uint8_t reserved2[4];
    std::uint16_t textEncoding;    ///< 2
    std::uint32_t toolbarAtTop;    ///< 0 or 1
    std::uint32_t toolbarAtBottom; ///< 0 or 1
    std::uint32_t refreshButton;   ///< 0 or 1
    std::uint8_t reserved3[4];
    HtmlToolbarPart topToolbarShown; ///< shown when toolbarAtTop is set
    std::uint8_t reserved4[12];
    HtmlToolbarPart refreshShown; ///< shown when refreshButton is set
    std::uint8_t reserved5[12];
    HtmlToolbarPart searchShown; ///< shown when searchBox is set
    std::uint8_t reserved6[12];
    std::uint16_t linksInPage; ///< a page with links, outside the viewer's frame
    std::uint8_t reserved7[8];
    const char* treeGroupPath; ///< a group tree: the group path of its root
    std::uint32_t treeDrillDownLinks;
    const char* frameName;  ///< a group tree with links: the viewer's page frame
    std::uint16_t linkMode; ///< a page 2; a group tree 1 with links, else 0
    std::uint8_t reserved8[8];
    std::uint32_t searchBox;   ///< 0 or 1
    std::uint32_t pageNumbers; ///< a page: 1
    std::uint8_t reserved9[4];
    std::uint32_t pageHeadings; ///< a page: 1
    std::uint8_t reserved10[58];
};

#pragma pack(pop)

static_assert(sizeof(void*) != 4 || sizeof(HtmlTranslationRequest) == 26);
static_assert(sizeof(void*) != 4 ||
              (offsetof(HtmlTranslationRequest, mode) == 14 && offsetof(HtmlTranslationRequest, reserved4) == 22));
static_assert(sizeof(void*) != 4 || sizeof(HtmlOutputFile) == 6);
static_assert(sizeof(void*) != 4 || sizeof(HtmlTranslationOptions) == 202);
static_assert(
    sizeof(void*) != 4 ||
    (offsetof(HtmlTranslationOptions, layout) == 16 && offsetof(HtmlTranslationOptions, imageFolder) == 26 &&
     offsetof(HtmlTranslationOptions, outputKind) == 30 && offsetof(HtmlTranslationOptions, textEncoding) == 36 &&
     offsetof(HtmlTranslationOptions, toolbarAtTop) == 38 && offsetof(HtmlTranslationOptions, refreshButton) == 46 &&
     offsetof(HtmlTranslationOptions, topToolbarShown) == 54 && offsetof(HtmlTranslationOptions, refreshShown) == 68 &&
     offsetof(HtmlTranslationOptions, searchShown) == 82 && offsetof(HtmlTranslationOptions, linksInPage) == 96 &&
     offsetof(HtmlTranslationOptions, treeGroupPath) == 106 && offsetof(HtmlTranslationOptions, frameName) == 114 &&
     offsetof(HtmlTranslationOptions, linkMode) == 118 && offsetof(HtmlTranslationOptions, searchBox) == 128 &&
     offsetof(HtmlTranslationOptions, pageNumbers) == 132 && offsetof(HtmlTranslationOptions, pageHeadings) == 140));

using HtmlTranslatorInitialize = std::int32_t(WINAPI*)(std::uint32_t version);
using HtmlTranslatorTerminate = void(WINAPI*)();
using HtmlTranslatorInitPageExport = std::int32_t(WINAPI*)(std::uint32_t version, const HtmlTranslationRequest* request,
                                                           const void* reserved1, const HtmlTranslationOptions* options,
                                                           const void* reserved2, const HtmlOutputFile* output,
                                                           void** job);
using HtmlTranslatorFormatPage = std::int32_t(WINAPI*)(void* job);
using HtmlTranslatorTermPageExport = std::int32_t(WINAPI*)(void* job, std::uint32_t reserved);

} // namespace zentyr
