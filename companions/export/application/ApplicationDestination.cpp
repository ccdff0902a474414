#include "companions/export/application/ApplicationDestination.h"

#include "companions/export/common/SystemErrorText.h"
#include "companions/export/disk/DiskDestination.h"
#include "interfaces/ExportOptionBlocks.h"

#include <windows.h>

#include <shellapi.h>

#include <cstring>

namespace zentyr {
namespace {

// The application block has the disk block's layout: its file name is where the file goes before it is opened.
static_assert(sizeof(ExportApplicationOptions) == sizeof(ExportDiskOptions) &&
              offsetof(ExportApplicationOptions, fileName) == offsetof(ExportDiskOptions, fileName));

/// The temporary folder's file that the export's title and the format's first extension name; empty when the job
/// information names none.
std::wstring temporaryTarget(const DestinationJobInfo* information)
{
    if (!information || information->size < sizeof(DestinationJobInfo) || !information->entries ||
        information->entryCount == 0 || !information->entries[0] || !information->entries[0]->filePattern)
        return {};
    const std::wstring pattern = information->entries[0]->filePattern;
    // A pattern of no title or no extension holds a wild card, which names no file.
    if (pattern.find_first_of(L"*?") != std::wstring::npos)
        return {};
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return {};
    return std::wstring(folder, length) + pattern;
}

} // namespace

ApplicationDestinationJob::ApplicationDestinationJob(std::unique_ptr<DestinationJob> placement, std::wstring target)
    : m_placement(std::move(placement)), m_target(std::move(target))
{}

ExportOptionBlock* ApplicationDestinationJob::encodeOptions() const
{
    return makeDiskBlock(m_target);
}

ExportResult ApplicationDestinationJob::deliver(const DeliveryRequest& request)
{
    if (const ExportResult placed = m_placement->deliver(request); placed != ExportResult::ok)
        return fail(m_placement->errorText());
    // A format that writes no file leaves nothing to open.
    if (request.fileCount == 0)
        return ExportResult::ok;
    SHELLEXECUTEINFOW open{.cbSize = sizeof(SHELLEXECUTEINFOW)};
    open.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    open.lpVerb = L"open";
    open.lpFile = m_target.c_str();
    open.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&open))
        return fail(L"The file " + m_target + L" was written, but no program opened it: " +
                    systemErrorText(GetLastError(), m_target) + L".");
    return ExportResult::ok;
}

std::unique_ptr<DestinationJob> createApplicationJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                                     const DestinationJobInfo* information, std::wstring& error,
                                                     bool& cancelled)
{
    ExportApplicationOptions application;
    if (options && options->size >= sizeof application)
        std::memcpy(&application, options, sizeof application);
    // Without a name of the user's, the file goes to the temporary folder, named after the export.
    std::wstring target = application.fileName ? application.fileName : L"";
    if (target.empty())
        target = temporaryTarget(information);
    const bool writesFiles =
        information && information->size >= sizeof(DestinationJobInfo) && information->entryCount > 0;
    if (target.empty() && writesFiles) {
        error = L"No file was named for the application to open.";
        return nullptr;
    }
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> disk(
        makeDiskBlock(target), [](ExportOptionBlock* block) { ::operator delete(block); });
    std::unique_ptr<DestinationJob> placement = createDiskJob(parent, index, disk.get(), information, error, cancelled);
    if (!placement)
        return nullptr;
    const std::wstring full = static_cast<DiskDestinationJob&>(*placement).target();
    return std::make_unique<ApplicationDestinationJob>(std::move(placement), full);
}

} // namespace zentyr
