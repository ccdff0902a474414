// A printer's settings as a value: a DEVMODEW and the driver's private bytes behind it, or nothing.
//
// Also the rules by which settings are merged and completed. Those for the paper are in PaperSizes.h.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;

class DevMode
{
public:
    DevMode() = default;
    /// An exact copy; nothing for null or for a block without a size.
    explicit DevMode(const DEVMODEW* settings);
    /// The same of a block in global memory; nothing if it is shorter than it says.
    static DevMode fromHandle(HGLOBAL handle);
    /// Zeroed, and with room for at least a whole DEVMODEW.
    static DevMode withCapacity(std::size_t bytes);

    explicit operator bool() const { return !m_bytes.empty(); }
    /// Every member may be read, however short the block says it is.
    DEVMODEW* get() { return *this ? reinterpret_cast<DEVMODEW*>(m_bytes.data()) : nullptr; }
    const DEVMODEW* get() const { return *this ? reinterpret_cast<const DEVMODEW*>(m_bytes.data()) : nullptr; }
    DEVMODEW* operator->() { return get(); }
    const DEVMODEW* operator->() const { return get(); }
    DEVMODEW& operator*() { return *get(); }
    const DEVMODEW& operator*() const { return *get(); }

    /// Settings that were read from a report have none.
    bool hasDriverPart() const { return *this && get()->dmDriverExtra != 0; }
    /// Empty for nothing.
    GlobalMemory toHandle() const;

private:
    std::vector<std::byte> m_bytes;
};

constexpr bool hasFields(const DEVMODEW& settings, DWORD fields)
{
    return (settings.dmFields & fields) == fields;
}

/// A block without a driver part, with the given settings, which may be null, merged in.
DevMode newDevMode(const DEVMODEW* settings = nullptr);
/// A copy in which a standard paper has no length and width beside its code.
DevMode copyDevMode(const DEVMODEW* settings);
/// The driver's defaults with the settings merged in; nothing without settings, or when the printer cannot be opened.
DevMode makeDevModeForPrinter(const std::wstring& device, const DEVMODEW* settings);

/// Takes what the source has and the destination has room for.
void mergeDevMode(DEVMODEW& destination, const DEVMODEW& source);
/// Gives the scale, the quality and the number of copies usable values.
void normaliseDevMode(DEVMODEW& settings);

// The stored forms keep the choices that any driver understands.

Status writeDevMode(CSRecordStream& stream, const DEVMODEW& settings);
Status readDevMode(CSRecordStream& stream, DevMode& settings);
Status writeDevMode(CSArchive& archive, const DEVMODEW& settings);
Status readDevMode(CSArchive& archive, DevMode& settings);

/// Writes the paper choice to the trace log, if that is on.
void traceDevMode(std::wstring_view event, const DEVMODEW* settings);

} // namespace zentyr
