// The answers of the server's output callbacks (`openOutput`, `writeOutput`) that say why a file was refused, and a
// module's message for them: its own sentence of what failed, and the reason that the answer gives.
//
//     if (const std::int32_t answer = callbacks.writeOutput(callbacks.context, file, data, length))
//         return fail(outputRefusalText(answer, L"The output file cannot be written."));
#pragma once

#include <cstdint>
#include <string>

namespace zentyr {

/// What the server's output callbacks answer beside success and cancelling.
enum class OutputAnswer : std::int32_t { ok = 0, memoryFull = 2, diskFull = 3, badArgument = 5 };

/// `what`, followed by the reason that `answer` gives ("Disk full.", "Memory full."), where it gives one.
std::wstring outputRefusalText(std::int32_t answer, std::wstring what);

} // namespace zentyr
