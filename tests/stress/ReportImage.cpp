/*
 * Copies a compound file into a flat list of entries and builds a new file from such a list.
 * Reading walks the storages depth first and lists each storage before its contents; writing
 * relies on that order, since it looks up an entry's parent among the storages already created.
 * Class identifiers of the root and of the storages travel along. Helpers for plain files and for
 * printing names complete it.
 */
#include "tests/stress/ReportImage.h"

#include "framework/ComPtr.h"

#include <fstream>
#include <cstdio>
#include <iterator>

namespace zentyr::stress {
namespace {

constexpr DWORD readShared = STGM_READ | STGM_SHARE_DENY_WRITE;
// Compound files demand exclusive sharing for the elements within them, even when they are only
// read.
constexpr DWORD readExclusive = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD createExclusive = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool readStream(IStorage& storage, const wchar_t* name, Bytes& bytes)
{
    ComPtr<IStream> stream;
    STATSTG status{};
    if (FAILED(storage.OpenStream(name, nullptr, readExclusive, 0, stream.put())) ||
        FAILED(stream->Stat(&status, STATFLAG_NONAME)))
        return false;
    bytes.resize(static_cast<std::size_t>(status.cbSize.QuadPart));
    ULONG done = 0;
    // A short read counts as a failure, so that an entry never holds a tail of zeros that the file
    // did not have.
    return SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &done)) && done == bytes.size();
}

bool readStorage(IStorage& storage, const std::wstring& prefix, std::vector<ImageEntry>& entries)
{
    ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage.EnumElements(0, nullptr, 0, elements.put())))
        return false;
    STATSTG element{};
    while (elements->Next(1, &element, nullptr) == S_OK) {
        const std::wstring name = element.pwcsName;
        // The enumerator allocates the name and the caller must free it, which is done once the
        // name is copied and before any early return.
        CoTaskMemFree(element.pwcsName);
        ImageEntry entry{.path = prefix + name, .isStorage = element.type == STGTY_STORAGE, .classId = element.clsid};
        if (entry.isStorage) {
            ComPtr<IStorage> child;
            if (FAILED(storage.OpenStorage(name.c_str(), nullptr, readExclusive, nullptr, 0, child.put())))
                return false;
            // Copied rather than moved, because the path is still needed as the prefix of the
            // children.
            entries.push_back(entry);
            if (!readStorage(*child, entry.path + L"/", entries))
                return false;
        } else {
            if (!readStream(storage, name.c_str(), entry.bytes))
                return false;
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

/// The storage that holds an entry, and the entry's own name.
ComPtr<IStorage> parentOf(const std::vector<std::pair<std::wstring, ComPtr<IStorage>>>& storages,
                          const std::wstring& path, std::wstring& name)
{
    // "A/B/C" splits into the parent "A/B" and the name "C"; a path without a slash has the parent
    // "", under which write() registers the root.
    const std::size_t slash = path.rfind(L'/');
    name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring parent = slash == std::wstring::npos ? L"" : path.substr(0, slash);
    for (const auto& [each, storage] : storages)
        if (each == parent)
            return storage;
    return nullptr;
}

} // namespace

bool ReportImage::read(const std::wstring& file)
{
    // Old entries go first, and a failure midway leaves those read so far, so the entries count
    // only after true is returned.
    m_entries.clear();
    ComPtr<IStorage> root;
    STATSTG status{};
    if (FAILED(StgOpenStorage(file.c_str(), nullptr, readShared, nullptr, 0, root.put())) ||
        FAILED(root->Stat(&status, STATFLAG_NONAME)))
        return false;
    m_rootClass = status.clsid;
    return readStorage(*root, L"", m_entries);
}

bool ReportImage::write(const std::wstring& file) const
{
    ComPtr<IStorage> root;
    if (FAILED(StgCreateDocfile(file.c_str(), createExclusive, 0, root.put())) || FAILED(root->SetClass(m_rootClass)))
        return false;
    // Keeps every storage open until the commits at the end; a child storage or stream is unusable
    // once its parent is released.
    std::vector<std::pair<std::wstring, ComPtr<IStorage>>> storages{{L"", root}};
    for (const ImageEntry& entry : m_entries) {
        std::wstring name;
        const ComPtr<IStorage> parent = parentOf(storages, entry.path, name);
        // Happens when an entry comes before its storage or the storage was taken off the list.
        if (!parent)
            return false;
        if (entry.isStorage) {
            ComPtr<IStorage> storage;
            if (FAILED(parent->CreateStorage(name.c_str(), createExclusive, 0, 0, storage.put())) ||
                FAILED(storage->SetClass(entry.classId)))
                return false;
            storages.emplace_back(entry.path, storage);
            continue;
        }
        ComPtr<IStream> stream;
        ULONG done = 0;
        // An empty stream is still created, only without a write.
        if (FAILED(parent->CreateStream(name.c_str(), createExclusive, 0, 0, stream.put())) ||
            (!entry.bytes.empty() &&
             FAILED(stream->Write(entry.bytes.data(), static_cast<ULONG>(entry.bytes.size()), &done))))
            return false;
    }
    // Children first, so that each storage's changes reach its parent.
    for (auto each = storages.rbegin(); each != storages.rend(); ++each)
        if (FAILED(each->second->Commit(STGC_DEFAULT)))
            return false;
    return true;
}

std::string printable(const std::wstring& name)
{
    std::string text;
    for (const wchar_t each : name) {
        if (each >= 0x20 && each < 0x7F) {
            text += static_cast<char>(each);
        } else {
            char escape[8];
            // Only the low nine bits are shown: 0x05 gives \005, but U+0416 gives \026, as 0x16
            // does. The text is therefore no key to find an entry by.
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(each) & 0777);
            text += escape;
        }
    }
    return text;
}

// A file that cannot be opened gives no bytes, just as an empty one does; a caller cannot tell
// them apart here.
Bytes readWholeFile(const std::wstring& file)
{
    std::ifstream input(file.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(input), {}};
}

bool writeWholeFile(const std::wstring& file, const Bytes& bytes)
{
    std::ofstream output(file.c_str(), std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return output.good();
}

} // namespace zentyr::stress
