/*
 * Drives the page translator module: finds and starts it, turns render calls into the fixed
 * records that it reads, and runs each as one job. Rendering works only after load has succeeded,
 * since callModule refuses while the entry points are null. renderPage and renderGroupTree each
 * fill a zeroed options record and then share callModule, which wraps init and term around the
 * formatting. The records carry bare pointers, so the group path and image folder texts are kept
 * in members while a job runs.
 */
#include "export/html/DSHtmlPageTranslator.h"

#include "framework/ResourceStrings.h"
#include "model/InstallationPaths.h"
#include "support/strings/Strings.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"

#include <cstring>

namespace zentyr {
namespace {

constexpr wchar_t imageOptionGroup[] = L"ZTImage";
constexpr wchar_t imagePathOption[] = L"ZTImagePath";

// Values of the options record that say what its form is.
constexpr std::uint16_t pageOutput = 2;
constexpr std::uint16_t treeOutput = 3;
constexpr std::uint16_t plainTextEncoding = 2;
constexpr std::uint16_t pageLinkMode = 2;
constexpr std::uint16_t treeLinkModeWithLinks = 1;

constexpr char treeImageFolder[] = "images/";
constexpr char treeLinkTarget[] = "_parent";
constexpr char viewerPageFrame[] = "ZentyrViewerPageFrame";

template <class Entry>
bool bindEntry(HMODULE module, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

std::uint32_t asFlag(bool value)
{
    return value ? 1 : 0;
}

HtmlToolbarPart partState(std::uint32_t shown)
{
    return shown ? HtmlToolbarPart::shown : HtmlToolbarPart::hidden;
}

} // namespace

DSHtmlPageTranslator::~DSHtmlPageTranslator()
{
    unload();
}

// Terminate has to run while the module is still mapped, and the bound pointers lead into its
// code, so they are cleared together with the handle. A second call finds both null and does
// nothing.
void DSHtmlPageTranslator::unload()
{
    if (m_module && m_terminate)
        m_terminate();
    m_initialize = nullptr;
    m_terminate = nullptr;
    m_initPageExport = nullptr;
    m_termPageExport = nullptr;
    m_formatPage = nullptr;
    m_module.reset();
}

std::wstring DSHtmlPageTranslator::modulePathIn(std::wstring folder)
{
    if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/'))
        folder += L'\\';
    return folder + toWide(htmlTranslatorModuleName);
}

HRESULT DSHtmlPageTranslator::load()
{
    // An earlier success costs nothing here, while an earlier failed start is final. A library
    // that could not be loaded sets no flag, so the next call looks for it again.
    if (m_module)
        return S_OK;
    if (m_failed)
        return E_FAIL;

    // Where the installation names no folder, the module is the server's neighbour: a name without a folder would be
    // looked for at the root of the current drive, where anyone may put a file of that name.
    std::wstring folder;
    ignoreStatus(readCommonFilesPath(folder));
    if (folder.empty())
        folder = moduleFolder();

    // A missing module or dependency could otherwise raise a system message box and block a
    // process that nobody watches. The mode is set for this thread only and restored straight
    // after the load.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // With this flag and a full path, Windows looks for the module's own dependencies in the
    // module's folder rather than in that of the executable.
    ModuleHandle module(LoadLibraryExW(modulePathIn(folder).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    SetThreadErrorMode(previousMode, nullptr);
    if (!module)
        return E_FAIL;

    namespace entry = htmlTranslatorEntryPoint;
    const bool bound = bindEntry(module.get(), entry::initialize, m_initialize) &&
                       bindEntry(module.get(), entry::terminate, m_terminate) &&
                       bindEntry(module.get(), entry::initPageExport, m_initPageExport) &&
                       bindEntry(module.get(), entry::termPageExport, m_termPageExport) &&
                       bindEntry(module.get(), entry::formatPage, m_formatPage);
    // A module that did not start is no module: every rendering through it would fail.
    if (!bound || m_initialize(htmlTranslatorVersion) != 0) {
        // The local handle frees the library on return, so no pointer into it may stay. A null
        // m_initPageExport is also what callModule tests.
        m_terminate = nullptr;
        unload();
        m_failed = true;
        return E_FAIL;
    }
    m_module = std::move(module);

    const std::wstring temporary = getTemporaryFolder();
    // The inner call is the fallback of the outer one: the user's setting wins, then the
    // machine's, then the temporary folder.
    m_imageFolder = getUserProfileString(imageOptionGroup, imagePathOption,
                                         getMachineProfileString(imageOptionGroup, imagePathOption, temporary));
    return S_OK;
}

std::string DSHtmlPageTranslator::groupPathText(const std::vector<std::int32_t>& groupPath)
{
    std::string text;
    for (const std::int32_t number : groupPath) {
        if (!text.empty())
            text += '-';
        text += std::to_string(number);
    }
    return text;
}

// Style 4 with the refresh flag and links gives layout withLinks, toolbarAtTop 0, toolbarAtBottom
// 1 and refreshButton 1, while topToolbarShown is hidden; style 1 puts a toolbar at both ends. The
// record keeps the imageFolder pointer itself, so the text must outlive it.
bool DSHtmlPageTranslator::fillPageOptions(HtmlTranslationOptions& options, std::int32_t pageStyle,
                                           std::int32_t toolbarFlags, bool includeDrillDownLinks,
                                           const char* imageFolder)
{
    const auto style = static_cast<HtmlPageStyle>(pageStyle);
    // The style is checked only where links are wanted. Without them an unknown style such as 9
    // matches no toolbar style and gives a plain layout with no toolbar.
    if (includeDrillDownLinks &&
        (pageStyle < 0 || pageStyle > static_cast<std::int32_t>(HtmlPageStyle::toolbarAtBottom)))
        return false;

    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.isPage = 1;
    options.drillDownLinks = asFlag(includeDrillDownLinks);
    options.layout = !includeDrillDownLinks          ? HtmlPageLayout::plain
                     : style == HtmlPageStyle::frame ? HtmlPageLayout::framePage
                                                     : HtmlPageLayout::withLinks;
    options.imageFolder = imageFolder;
    options.outputKind = pageOutput;
    options.textEncoding = plainTextEncoding;

    const bool hasToolbar = style == HtmlPageStyle::toolbar || style == HtmlPageStyle::toolbarAtTop ||
                            style == HtmlPageStyle::toolbarAtBottom;
    const bool refresh = hasToolbar && (toolbarFlags & static_cast<std::int32_t>(HtmlToolbarFlag::refreshButton));
    options.toolbarAtTop = asFlag(hasToolbar && style != HtmlPageStyle::toolbarAtBottom);
    options.toolbarAtBottom = asFlag(hasToolbar && style != HtmlPageStyle::toolbarAtTop);
    options.refreshButton = asFlag(refresh);
    options.searchBox = asFlag(refresh);
    options.topToolbarShown = partState(options.toolbarAtTop);
    options.refreshShown = partState(options.refreshButton);
    options.searchShown = partState(options.searchBox);
    options.linksInPage = includeDrillDownLinks && style != HtmlPageStyle::frame ? 1 : 0;
    options.linkMode = pageLinkMode;
    options.pageNumbers = 1;
    options.pageHeadings = 1;
    return true;
}

// Layout, link target, frame name and link mode go together: without drill-down links the layout
// is plain and the others are null or 0.
void DSHtmlPageTranslator::fillGroupTreeOptions(HtmlTranslationOptions& options, bool includeDrillDownLinks,
                                                const char* groupPath)
{
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.isPage = 0;
    options.treeImageFolder = treeImageFolder;
    options.drillDownLinks = asFlag(includeDrillDownLinks);
    options.linkTarget = includeDrillDownLinks ? treeLinkTarget : nullptr;
    options.layout = includeDrillDownLinks ? HtmlPageLayout::treeWithLinks : HtmlPageLayout::plain;
    options.outputKind = treeOutput;
    options.textEncoding = plainTextEncoding;
    options.topToolbarShown = HtmlToolbarPart::hidden;
    options.refreshShown = HtmlToolbarPart::hidden;
    options.searchShown = HtmlToolbarPart::hidden;
    options.treeGroupPath = groupPath;
    options.treeDrillDownLinks = asFlag(includeDrillDownLinks);
    options.frameName = includeDrillDownLinks ? viewerPageFrame : nullptr;
    options.linkMode = includeDrillDownLinks ? treeLinkModeWithLinks : 0;
}

HRESULT DSHtmlPageTranslator::renderPage(const std::wstring& inputFile, const std::wstring& outputFile,
                                         const std::vector<std::int32_t>& groupPath, std::int32_t pageStyle,
                                         std::int32_t toolbarFlags, bool includeDrillDownLinks,
                                         const std::wstring& baseAddress)
{
    // The options point into this member rather than into a temporary, which would be gone before
    // the module reads it.
    m_imageFolderText = toMultiByte(m_imageFolder);
    HtmlTranslationOptions options;
    if (!fillPageOptions(options, pageStyle, toolbarFlags, includeDrillDownLinks, m_imageFolderText.c_str()))
        return E_FAIL;
    m_groupPath = groupPathText(groupPath);
    return callModule(HtmlTranslationMode::page, inputFile, outputFile, baseAddress, options);
}

HRESULT DSHtmlPageTranslator::renderGroupTree(const std::wstring& inputFile, const std::wstring& outputFile,
                                              const std::vector<std::int32_t>& groupPath, bool includeDrillDownLinks,
                                              const std::wstring& baseAddress)
{
    // The text is built first because both the options and the request point into it; changing
    // m_groupPath after that could leave them dangling.
    m_groupPath = groupPathText(groupPath);
    HtmlTranslationOptions options;
    fillGroupTreeOptions(options, includeDrillDownLinks, m_groupPath.c_str());
    return callModule(HtmlTranslationMode::groupTree, inputFile, outputFile, baseAddress, options);
}

// The converted names and both records live until after the term call, so the module may read them
// for as long as the job exists. Before a successful load the entry points are null and the call
// gives E_FAIL.
HRESULT DSHtmlPageTranslator::callModule(HtmlTranslationMode mode, const std::wstring& inputFile,
                                         const std::wstring& outputFile, const std::wstring& baseAddress,
                                         const HtmlTranslationOptions& options)
{
    if (!m_initPageExport)
        return E_FAIL;
    const std::string input = toMultiByte(inputFile);
    const std::string output = toMultiByte(outputFile);
    const std::string base = toMultiByte(baseAddress);

    HtmlTranslationRequest request{};
    request.size = sizeof request;
    request.inputFile = input.c_str();
    request.baseAddress = base.c_str();
    request.groupPath = m_groupPath.c_str();
    request.mode = mode;
    HtmlOutputFile outputRecord{};
    outputRecord.size = sizeof outputRecord;
    outputRecord.name = output.c_str();

    void* job = nullptr;
    if (m_initPageExport(htmlTranslatorVersion, &request, nullptr, &options, nullptr, &outputRecord, &job) != 0)
        return E_FAIL;
    // The job is ended whether or not formatting worked, so the result is kept first and judged
    // after the term call. A job that init refused is not ended.
    const std::int32_t formatted = m_formatPage(job);
    m_termPageExport(job, 0);
    return formatted == 0 ? S_OK : E_FAIL;
}

} // namespace zentyr
