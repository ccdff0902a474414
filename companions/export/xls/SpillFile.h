// SpillFile holds the sheets of a workbook while the records walk by, so that the writer's memory does not grow with
// the rows: the workbook's leading records (its formats, styles and the offsets of its sheets) are known only at the
// end, and must come before the sheets in the file. It is a temporary file that the system deletes once it is closed,
// whatever becomes of the job; bytes are appended through a buffer, a few may be written again in place (a sheet's
// dimensions, known when the sheet ends), and the whole, or a part, is read back in pieces, into the output.
#pragma once

#include "framework/Handles.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zentyr {

class SpillFile
{
public:
    /// Creates the file in `folder`, or in the system's temporary folder when it is empty; false with the system's
    /// reason in `error` when it cannot.
    bool open(const std::wstring& folder, std::wstring& error);

    /// Bytes appended so far.
    std::uint64_t size() const { return m_written + m_buffer.size(); }
    /// Appends; false when the disk refuses.
    bool append(std::string_view bytes)
    {
        m_buffer.append(bytes);
        return m_buffer.size() < bufferSize || flush();
    }
    /// Writes `bytes` again at `offset`, within what was appended.
    bool overwrite(std::uint64_t offset, std::string_view bytes);
    /// Hands every byte, in order, to `take`, which may refuse (false) to stop the reading.
    bool readBack(const std::function<bool(std::string_view)>& take) { return readBack(0, size(), take); }
    /// Hands the `length` bytes from `offset`, within what was appended, to `take` in order, likewise; appending then
    /// goes on at the end.
    bool readBack(std::uint64_t offset, std::uint64_t length, const std::function<bool(std::string_view)>& take);

    /// The system's reason for the last failure.
    const std::wstring& error() const { return m_error; }

private:
    static constexpr std::size_t bufferSize = 256 * 1024;
    bool flush();
    bool seek(std::uint64_t offset);
    bool failed(const wchar_t* what);

    KernelHandle m_file;
    std::string m_buffer;
    std::uint64_t m_written = 0;
    std::wstring m_error;
};

} // namespace zentyr
