#include "companions/export/disk/DiskDestination.h"

#include "companions/export/common/FormatFileName.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/common/SystemErrorText.h"
#include "interfaces/ExportOptionBlocks.h"
#include "support/files/PlainFileName.h"

#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <new>

namespace zentyr {
namespace {

/// The disk block of the 8-bit entry points: the same layout with a text in the ANSI code page.
#pragma pack(push, 1)
struct AnsiDiskOptions
{
    std::uint16_t size = sizeof(AnsiDiskOptions);
    const char* fileName = nullptr;
};
#pragma pack(pop)

/// The longest path that the module accepts, in characters, as the extended form of the system allows.
constexpr DWORD maximumPath = 32767;

/// The folder of a path, with its last separator.
std::wstring folderOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool samePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

/// The format's first file, as the job information describes it: its suggested name and its extension.
const DestinationFormatEntry* firstFile(const DestinationJobInfo* information)
{
    if (!information || information->size < sizeof(DestinationJobInfo) || !information->entries ||
        information->entryCount == 0)
        return nullptr;
    return information->entries[0];
}

/// The system's Save As dialog over `parent`, starting on the name that the format suggests. Whether the user named a
/// file; `error` is set when the dialog itself failed.
bool askForFileName(HWND parent, const DestinationJobInfo* information, std::wstring& chosen, std::wstring& error)
{
    const DestinationFormatEntry* first = firstFile(information);
    const std::wstring extension = first && first->extension ? first->extension : L"";
    std::wstring name;
    if (first && first->filePattern)
        name.assign(first->filePattern, wcsnlen(first->filePattern, maximumPath - 1));
    name.resize(maximumPath, L'\0');
    // Two filters, each a description and a pattern, and an empty string to close the list.
    std::wstring filters;
    if (!extension.empty()) {
        filters.append(extension + L" files (*." + extension + L")").append(1, L'\0');
        filters.append(L"*." + extension).append(1, L'\0');
    }
    filters.append(L"All files (*.*)").append(1, L'\0').append(L"*.*").append(2, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = parent;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = L"Export to Disk File";
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        if (const DWORD failure = CommDlgExtendedError(); failure != 0)
            error = L"The file for the export could not be chosen (error " + std::to_wstring(failure) + L").";
        return false;
    }
    chosen.assign(name.c_str());
    return true;
}

/// The name of file `index` of the delivery, which the server wrote under the name that its format gave it; empty when
/// that is no plain file name.
std::wstring announcedName(const DeliveryRequest& request, std::uint16_t index)
{
    const std::wstring name(fileNamePart(request.fileNames[index]));
    return isPlainFileName(name) ? name : std::wstring();
}

} // namespace

DiskDestinationJob::DiskDestinationJob(std::wstring target, std::vector<std::wstring> patterns)
    : m_target(std::move(target)), m_patterns(std::move(patterns)), m_texts{m_target.c_str()}
{
    m_output.textCount = 1;
    m_output.texts = m_texts;
}

ExportOptionBlock* DiskDestinationJob::encodeOptions() const
{
    return makeDiskBlock(m_target);
}

ExportResult DiskDestinationJob::place(const std::wstring& from, const std::wstring& to)
{
    wchar_t beside[MAX_PATH + 1] = {};
    const std::wstring folder = folderOf(to);
    if (folder.size() >= MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"exp", 0, beside))
        return fail(L"The file " + to + L" could not be written: " + systemErrorText(GetLastError()) + L".");
    if (!CopyFileW(from.c_str(), beside, FALSE) ||
        !MoveFileExW(beside, to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(beside);
        return fail(L"The file " + to + L" could not be written: " + systemErrorText(error) + L".");
    }
    return ExportResult::ok;
}

ExportResult DiskDestinationJob::deliver(const DeliveryRequest& request)
{
    for (std::uint16_t i = 0; i < request.fileCount; ++i) {
        const wchar_t* name = request.fileNames[i];
        if (!name || !*name)
            return fail(L"The export's file " + std::to_wstring(i + 1) + L" has no name, so it cannot go to disk.");
        std::wstring target = m_target;
        if (i > 0) {
            // A file that the format announced while it wrote carries the name that the format gave it.
            const std::wstring name = i - 1u < m_patterns.size() ? m_patterns[i - 1] : announcedName(request, i);
            if (name.empty())
                return fail(L"The export wrote more files than it announced.");
            target = folderOf(m_target) + name;
        }
        // The server wrote this file in place already.
        if (samePath(name, target))
            continue;
        if (const ExportResult placed = place(name, target); placed != ExportResult::ok)
            return placed;
    }
    return ExportResult::ok;
}

std::unique_ptr<DestinationJob> createDiskJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                              const DestinationJobInfo* information, std::wstring& error,
                                              bool& cancelled)
{
    if (index != 0) {
        error = L"This module has no such destination.";
        return nullptr;
    }
    // A format that writes no file (its records go into a data source) leaves the disk nothing to place, and the
    // user nothing to name.
    if (information && information->size >= sizeof(DestinationJobInfo) && information->entryCount == 0)
        return std::make_unique<DiskDestinationJob>(std::wstring(), std::vector<std::wstring>{});
    ExportDiskOptions disk;
    // Without options the user names the file.
    std::wstring chosen;
    if (!options) {
        if (!askForFileName(parent, information, chosen, error)) {
            cancelled = error.empty();
            return nullptr;
        }
        disk.fileName = chosen.c_str();
    } else if (options->size >= sizeof(std::uint16_t)) {
        std::memcpy(&disk, options, std::min<std::size_t>(options->size, sizeof disk));
    }
    if ((options && options->size < sizeof(ExportDiskOptions)) || !disk.fileName || !*disk.fileName) {
        error = L"No file was named for the export.";
        return nullptr;
    }
    const std::size_t length = wcsnlen(disk.fileName, maximumPath);
    if (length >= maximumPath) {
        error = L"The file name for the export is too long.";
        return nullptr;
    }
    // The full path, in a buffer that is asked for its size first.
    const std::wstring given(disk.fileName, length);
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0 || needed > maximumPath) {
        error = L"The file name " + given + L" is not valid.";
        return nullptr;
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) {
        error = L"The file name " + given + L" is not valid.";
        return nullptr;
    }
    full.resize(written);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = L"The export's file " + full + L" is a folder.";
        return nullptr;
    }

    std::vector<std::wstring> patterns;
    if (information && information->size >= sizeof(DestinationJobInfo) && information->entries) {
        for (std::uint16_t i = 1; i < information->entryCount; ++i) {
            const DestinationFormatEntry* entry = information->entries[i];
            std::wstring name = ownFileName(entry);
            if (name.empty() && entry && entry->extension)
                name = besideName(full, entry->extension);
            if (name.empty() && entry && entry->filePattern)
                name = entry->filePattern;
            patterns.push_back(std::move(name));
        }
    }
    return std::make_unique<DiskDestinationJob>(std::move(full), std::move(patterns));
}

ExportOptionBlock* makeDiskBlock(const std::wstring& fileName)
{
    return blockWithText<ExportDiskOptions>(fileName.c_str(), fileName.size());
}

ExportOptionBlock* diskBlockToWide(const ExportOptionBlock& block)
{
    AnsiDiskOptions ansi;
    if (block.size < sizeof ansi)
        return nullptr;
    std::memcpy(&ansi, &block, sizeof ansi);
    if (!ansi.fileName)
        return makeDiskBlock({});
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.fileName, -1, nullptr, 0);
    if (length <= 0)
        return nullptr;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.fileName, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return makeDiskBlock(wide);
}

ExportOptionBlock* diskBlockToAnsi(const ExportOptionBlock& block)
{
    ExportDiskOptions wide;
    if (block.size < sizeof wide)
        return nullptr;
    std::memcpy(&wide, &block, sizeof wide);
    const wchar_t* text = wide.fileName ? wide.fileName : L"";
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return nullptr;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), length, nullptr, nullptr);
    ansi.resize(static_cast<std::size_t>(length - 1));
    return blockWithText<AnsiDiskOptions>(ansi.c_str(), ansi.size());
}

} // namespace zentyr
