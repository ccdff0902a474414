// Changes the bytes of one stream of a saved report file, as damage on a disk would, so that tests can judge how the
// file is opened afterwards.
//
//     changeSavedStream(path, L"TotallerStream ", [](std::vector<std::uint8_t>& bytes) { bytes.clear(); });
#pragma once

#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

/// A way that a disk damages a stream, named for the trace of a test.
struct StreamDamage
{
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
};

/// A byte changed within, the first bytes changed, the stream cut short and emptied.
inline const std::vector<StreamDamage>& streamDamages()
{
    static const std::vector<StreamDamage> damages = {
        {"a byte changed", [](std::vector<std::uint8_t>& bytes) { bytes.at(bytes.size() / 2) ^= 0x5A; }},
        {"the first bytes changed", [](std::vector<std::uint8_t>& bytes) { bytes.at(0) ^= 0xFF; }},
        {"cut short", [](std::vector<std::uint8_t>& bytes) { bytes.resize(bytes.size() / 2); }},
        {"emptied", [](std::vector<std::uint8_t>& bytes) { bytes.clear(); }},
    };
    return damages;
}

/// Changes the bytes of the first stream at the file's root whose name begins with `prefix`.
inline void changeSavedStream(const std::wstring& path, std::wstring_view prefix,
                              const std::function<void(std::vector<std::uint8_t>&)>& change)
{
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
    ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    std::wstring name;
    for (STATSTG element{}; elements->Next(1, &element, nullptr) == S_OK;) {
        if (name.empty() && std::wstring_view(element.pwcsName).starts_with(prefix))
            name = element.pwcsName;
        CoTaskMemFree(element.pwcsName);
    }
    ASSERT_FALSE(name.empty()) << "no saved stream of that name";
    CSOleStreamFile file;
    ASSERT_OK(file.openStream(*storage, name));
    std::vector<std::uint8_t> bytes(file.getLength());
    ASSERT_OK(file.readExactly(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    ASSERT_OK(file.close());
    change(bytes);
    ASSERT_OK(file.createStream(*storage, name));
    ASSERT_OK(file.write(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    ASSERT_OK(file.close());
}

} // namespace zentyr::test
