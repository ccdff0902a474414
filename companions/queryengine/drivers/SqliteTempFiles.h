// The files of SQLite's sorts and temporary tables, read and written in large pieces.
//
// A sort larger than its runs writes every row to a temporary file and reads it back while it merges, a page at a time.
// Under a platform layer where each read and write of a file is a call to another process, those calls cost more than
// the bytes, so each connection opens its databases through a file system that keeps, for the temporary files alone
// (which no other connection or process sees), the writes that follow one another in one buffer written at once, and
// answers reads from a few large pieces read ahead. The database files themselves go to the platform's file system
// untouched. What is read is always what was written: a read first writes out any buffered bytes that it covers, and a
// write drops the pieces read ahead that it changes.
#pragma once

namespace zentyr::qe {

/// The name of the file system to open a connection with; registered on the first call, from whichever thread gets
/// there first. Null when it could not be registered, in which case the platform's default serves.
const char* sqliteTempFileSystem();

} // namespace zentyr::qe
