// What an object tells its dependents (see CSObjectWithDependencies).
#pragma once

#include <cstdint>

namespace zentyr {

/// The notices that several kinds of sender share. A sender names notices of its own in its own header:
/// `constexpr Notice gridRebuilt{20};`.
enum class Notice : std::uint16_t {
    /// The sender is about to be destroyed: drop every pointer to it and unregister.
    senderDestroyed = 2,
    valueTypeChanged = 4, ///< The data is the field's old value type.
    formulaTextChanged = 10,
    groupOptionsChanged = 12,
    fieldRemoved = 15,
    fieldNameChanged = 1066, ///< Also sent when the field's grouping changed.
    fieldFirstUsed = 1067,
    fieldLastUsed = 1068,
    paragraphElementChanged = 1081,
    formulaRegenerated = 0xFFFF,
};

/// Zero, a number, or the address of a record that lives only as long as the notice.
using NoticeData = std::intptr_t;

} // namespace zentyr
