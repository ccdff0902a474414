// Points a loaded module's calls of one imported function at another function, as a test does to hold a system
// service still (the clock) for the code under test without changing that code.
#pragma once

#include <windows.h>

namespace zentyr::test {

/// Points every import slot of `module` that names `function` at `replacement`, and gives what the last slot held
/// before: the system's function, or nullptr where the module imports no function of that name.
void* routeImport(HMODULE module, const char* function, void* replacement);

} // namespace zentyr::test
