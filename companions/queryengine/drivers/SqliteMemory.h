// SQLite's memory, allocated through the C library as before, but grown by a copy of the module's own choosing.
//
// A sort keeps its rows in one buffer that it doubles as they come, up to the size of a run. The C library of some
// platforms grows a large block by copying it a byte at a time, some ten instructions a byte, so that each row of a
// sort cost more in those copies than in being sorted. Growing takes a fresh block here, copies the old one into it
// with the C library's memcpy, which copies in wide steps, and frees the old one. Every other request is the C
// library's, unchanged.
#pragma once

namespace zentyr::qe {

/// Installs the allocator before SQLite first starts up; once for the process, from whichever thread gets there
/// first. Does nothing once SQLite has started.
void installSqliteMemory();

} // namespace zentyr::qe
