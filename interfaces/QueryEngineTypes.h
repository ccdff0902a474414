// The query engine's results, error records, value types and row cells. QueryEngine.h has the rules of the interface.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zentyr {

/// The engine's own failures. It also answers E_INVALIDARG, E_OUTOFMEMORY, E_ACCESSDENIED (a secret's value), E_ABORT
/// (a cancelled query) and DISP_E_BADINDEX (nothing has that name or id).
namespace QEResult {
/// The server refused the user or the password; from a query, that a connection must be opened (again) first.
inline constexpr HRESULT logonFailed = static_cast<HRESULT>(0x80049000);
/// The server could not be reached.
inline constexpr HRESULT connectionFailed = static_cast<HRESULT>(0x80049001);
/// The database refused the query, for instance because a table is gone.
inline constexpr HRESULT rowsetFailed = static_cast<HRESULT>(0x80049002);
/// A field of the query is no longer in the database.
inline constexpr HRESULT columnsMissing = static_cast<HRESULT>(0x80049003);
/// Any other failure, such as a value that cannot be read or a connection lost between two rows.
inline constexpr HRESULT failed = static_cast<HRESULT>(0x80049004);
inline constexpr HRESULT driverNotLoaded = static_cast<HRESULT>(0x80049005);
/// No statements can answer the query.
inline constexpr HRESULT queryImpossible = static_cast<HRESULT>(0x80049025);
/// The file, data source or data object is missing or is not a database.
inline constexpr HRESULT dataNotAccessible = static_cast<HRESULT>(0x80049204);
} // namespace QEResult

/// The records of a failure, oldest first. Ask the thread's IErrorInfo for it. No record holds a password.
struct IQEErrors : IUnknown
{
    virtual std::size_t count() = 0;
    virtual HRESULT resultAt(std::size_t index) = 0;
    virtual const wchar_t* descriptionAt(std::size_t index) = 0;
};

/// The type of a field, parameter or property. Codes below 16 are also the report's.
enum class QEValueType : std::int32_t {
    int8 = 0,
    uint8 = 1,
    int16 = 2,
    uint16 = 3,
    int32 = 4,
    uint32 = 5,
    number = 6,
    currency = 7,
    boolean = 8,
    date = 9,
    time = 10,
    string = 11,
    transientMemo = 12,
    memo = 13,
    blob = 14,
    dateTime = 15,
    decimal = 16,
    int64 = 17,
    uint64 = 18,
    pointer = 100,
    object = 101,
    unknown = 255,
};

/// The length in bytes of a text that has no declared limit, with its terminator.
inline constexpr std::int32_t qeLongestText = 131070;

/// The day number of 30 December 1899, the day from which automation dates count.
inline constexpr std::int32_t qeAutomationEpochDay = 2415018;

enum class QECellKind : std::uint8_t { null, boolean, integer, real, date, time, dateTime, text, bytes };

/// One value of the current row. Unless it is null its kind follows the type of its column, whatever the database
/// stored: types up to uint32 give an integer that fits them, and the other numeric types an integer or a real.
/// Members that the kind does not use hold nothing of meaning.
struct QECell
{
    QECellKind kind = QECellKind::null;
    std::int32_t day = 0;         ///< date, dateTime: the report's day number, before any year shift
    std::int32_t second = 0;      ///< time, dateTime: since midnight
    std::int32_t millisecond = 0; ///< time, dateTime
    std::int64_t integer = 0;     ///< integer; boolean: 0 or 1
    double real = 0;
    std::wstring_view text; ///< whole, with any trailing blanks, and not terminated
    std::span<const std::byte> bytes;

    bool isNull() const { return kind == QECellKind::null; }

    /// An integer or a real times 100, as reports hold numbers. A real that stands for a short decimal gives exactly
    /// that decimal's hundredths: 19.99 gives 1999, where multiplying gives 1998.9999999999998.
    double hundredths() const
    {
        constexpr double hundred = 100;
        constexpr double million = 1e6;
        if (kind != QECellKind::real)
            return static_cast<double>(integer) * hundred;
        if (const double cents = std::rint(real * hundred); cents / hundred == real)
            return cents;
        if (const double millionths = std::rint(real * million); millionths / million == real)
            return millionths / (million / hundred);
        return real * hundred;
    }
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQEErrors, 0x210D3820, 0x32A9, 0x11D4, 0xAA, 0xA2, 0x00, 0x90, 0x27, 0x41, 0xF1, 0xFC)
