// CSFile is a file on disk. It owns its handle, and closes it when destroyed.
#pragma once

#include "framework/Handles.h"
#include "support/files/CSFileImpl.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

/// The file status for a Windows error code. Records nothing.
Status systemErrorToStatus(DWORD error);

/// Makes a file of a new name in the folder part of `folder`, as openTempFile names it, and opens it for reading,
/// writing and deleting, shared with no one, with the extension given (".tmp" without one). Unlike openTempFile, it
/// never falls back on the temporary folder.
Status createUniqueFile(std::wstring_view folder, KernelHandle& file, std::wstring& path,
                        std::wstring_view extension = L".tmp");

class CSFile : public CSFileImpl
{
public:
    static constexpr OpenFlags tempFileFlags = OpenFlags::readWrite | OpenFlags::shareExclusive;

    /// A failure leaves the object as it was.
    Status openFile(const std::wstring& path, OpenFlags flags);

    /// Makes and opens an empty file of a new name, which stays on disk (CSTempFile's does not). It lies in the folder
    /// part of `folder` (all up to the last separator), or in the temporary folder if there is none or it cannot be
    /// written.
    Status openTempFile(std::wstring_view folder = {}, OpenFlags flags = tempFileFlags, std::wstring_view prefix = {});

    /// The path of the last successful open; closing keeps it.
    const std::wstring& getPath() const { return m_path; }

    bool isOpen() const override { return static_cast<bool>(m_handle); }
    Status close() override;
    void abort() override
    {
        m_handle.reset();
        forgetPosition();
    }

    /// Opens the path again; with no flags, for reading and writing and denying nothing.
    Status duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags flags = {}) override;

protected:
    void forgetPath() { m_path.clear(); }

private:
    Status readData(void* buffer, std::uint32_t count, std::uint32_t& actual) override;
    Status writeData(const void* bytes, std::uint32_t count) override;
    Status moveTo(std::uint32_t position) override;
    Status changeLength(std::uint32_t length) override;
    std::uint64_t currentPosition() const override;
    std::uint64_t currentLength() const override;

    static constexpr std::uint64_t positionNotKnown = ~std::uint64_t{0};

    void forgetPosition() const { m_position.store(positionNotKnown, std::memory_order_relaxed); }
    /// After a transfer: moved on by `count` bytes where it went through, else not known.
    void movePositionOn(bool done, std::uint32_t count);

    KernelHandle m_handle;
    std::wstring m_path;
    /// Where the handle stands, as this object last moved it (only this object moves it), so that asking for the
    /// position or moving to where the handle already stands is no call into the system. Atomic only so that a
    /// question from another thread is no race on the member; callers that share a file hold its lock as ever.
    mutable std::atomic<std::uint64_t> m_position{positionNotKnown};
};

} // namespace zentyr
