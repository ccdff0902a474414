// The result of an operation that can fail, and the ids of the string table.
//
// A status other than `ok` is the string-table id of its message. The operation that fails also records the status on
// the calling thread's error chain (see support/errors/ErrorChain.h), so a caller that has nothing to add simply
// passes it on with RETURN_IF_ERROR.
//
// Each folder names its own statuses and strings in one header, with DEFINE_STATUS and DEFINE_STRING. The build
// gathers those lines into the module's string table, so an id and its text are written once.
#pragma once

#include <cstdint>

namespace zentyr {

/// The statuses that any tier may give. The folders' headers add theirs.
enum class [[nodiscard]] Status : std::uint16_t {
    ok = 0,
    notImplemented = 14593,
    memoryFull = 14594,
    noSystemResources = 14595,
    notSupported = 14596,
    userCancelled = 14597,
};

/// The id of a string-table entry.
enum class StringId : std::uint16_t { none = 0 };

constexpr bool succeeded(Status status)
{
    return status == Status::ok;
}

constexpr bool failed(Status status)
{
    return status != Status::ok;
}

/// The string-table entry that holds a status's message template.
constexpr StringId messageId(Status status)
{
    return static_cast<StringId>(status);
}

/// Marks a result as deliberately unused. Say why in a comment unless it is plain.
constexpr void ignoreStatus(Status) {}

} // namespace zentyr

/// Names a status and gives its message template; an empty text makes no string-table entry.
#define DEFINE_STATUS(name, id, text) inline constexpr auto name = static_cast<::zentyr::Status>(id)

/// Names a string-table entry and gives its text.
#define DEFINE_STRING(name, id, text) inline constexpr auto name = static_cast<::zentyr::StringId>(id)

/// Returns from the enclosing function with the status of the expression unless it is `ok`.
#define RETURN_IF_ERROR(...)                                                                                           \
    do {                                                                                                               \
        if (const ::zentyr::Status status_ = (__VA_ARGS__); status_ != ::zentyr::Status::ok)                           \
            return status_;                                                                                            \
    } while (false)

namespace zentyr::CommonText {

DEFINE_STRING(notImplemented, 14593, "Not implemented.");
DEFINE_STRING(memoryFull, 14594, "Memory full.");
DEFINE_STRING(noSystemResources, 14595, "There are not enough free System Resources to perform this operation.");
DEFINE_STRING(notSupported, 14596, "Not supported.");
DEFINE_STRING(userCancelled, 14597, "User cancelled.");

} // namespace zentyr::CommonText
