// A process that makes files of its own holds a lock file in the temporary folder until it ends, when the system
// deletes it. Made as the program starts, the lock lies in the temporary folder that the program was started with,
// not in the private one that the harness's entry gives it and removes before the program ends: there it would keep
// that folder from going.
#include "support/files/TempFileOwners.h"

namespace zentyr::test {
namespace {

[[maybe_unused]] const bool lockMadeFirst = !ownedFileGuid().empty();

} // namespace
} // namespace zentyr::test
