// The binding of the page translator "zovedi32.dll" (interfaces/HtmlTranslator.h), through which the page engine turns
// a page file or a group-tree file into an HTML file for a web viewer. Each page engine owns one, loads it on its first
// HTML rendering and calls it for every page or tree that it renders; destroying it terminates and frees the module.
//
// The module is taken from the folder of the shared modules ("CommonFiles" under the product's machine-wide key), or,
// where the installation names none, from the server's own folder. A module that is missing, lacks an entry point or
// refuses to start makes load fail; one that was found but did not start is not tried again while the binding lives.
// Every failure is E_FAIL: the module's own codes are not passed on.
#pragma once

#include "framework/Handles.h"
#include "interfaces/HtmlTranslator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

/// The page engine's HTML page styles.
enum class HtmlPageStyle : std::int32_t { plain = 0, toolbar = 1, frame = 2, toolbarAtTop = 3, toolbarAtBottom = 4 };

/// The page engine's HTML toolbar flags.
enum class HtmlToolbarFlag : std::int32_t { refreshButton = 1, searchBox = 2 };

class DSHtmlPageTranslator
{
public:
    DSHtmlPageTranslator() = default;
    DSHtmlPageTranslator(const DSHtmlPageTranslator&) = delete;
    DSHtmlPageTranslator& operator=(const DSHtmlPageTranslator&) = delete;
    ~DSHtmlPageTranslator();

    /// Loads and starts the module unless that is done: S_OK, or E_FAIL.
    HRESULT load();

    /// One page to HTML. With drill-down links a page style outside 0 to 4 fails before the module is called.
    HRESULT renderPage(const std::wstring& inputFile, const std::wstring& outputFile,
                       const std::vector<std::int32_t>& groupPath, std::int32_t pageStyle, std::int32_t toolbarFlags,
                       bool includeDrillDownLinks, const std::wstring& baseAddress);
    /// A group tree to HTML, from the group of `groupPath` (empty: the whole tree).
    HRESULT renderGroupTree(const std::wstring& inputFile, const std::wstring& outputFile,
                            const std::vector<std::int32_t>& groupPath, bool includeDrillDownLinks,
                            const std::wstring& baseAddress);

    /// The file that load tries: the folder, a backslash and the module's name.
    static std::wstring modulePathIn(std::wstring folder);
    /// "1-4-2" for {1, 4, 2}; empty for an empty path.
    static std::string groupPathText(const std::vector<std::int32_t>& groupPath);

    /// The options that renderPage gives the module; false for a page style that it refuses.
    static bool fillPageOptions(HtmlTranslationOptions& options, std::int32_t pageStyle, std::int32_t toolbarFlags,
                                bool includeDrillDownLinks, const char* imageFolder);
    /// The options of a group tree; `groupPath` must outlive them.
    static void fillGroupTreeOptions(HtmlTranslationOptions& options, bool includeDrillDownLinks,
                                     const char* groupPath);

private:
    HRESULT callModule(HtmlTranslationMode mode, const std::wstring& inputFile, const std::wstring& outputFile,
                       const std::wstring& baseAddress, const HtmlTranslationOptions& options);
    void unload();

    ModuleHandle m_module;
    HtmlTranslatorInitialize m_initialize = nullptr;
    HtmlTranslatorTerminate m_terminate = nullptr;
    HtmlTranslatorInitPageExport m_initPageExport = nullptr;
    HtmlTranslatorTermPageExport m_termPageExport = nullptr;
    HtmlTranslatorFormatPage m_formatPage = nullptr;
    /// The group path handed to the module last, as text.
    std::string m_groupPath;
    /// The image folder as the module is given it.
    std::string m_imageFolderText;
    /// The "ZTImagePath" option of "ZTImage", or the user's temporary folder.
    std::wstring m_imageFolder;
    /// The module was found but did not start, and is not tried again.
    bool m_failed = false;
};

} // namespace zentyr
