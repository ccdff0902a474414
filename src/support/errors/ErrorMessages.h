// The statuses of files, archives and OLE that every tier meets, and the texts with which errors are shown.
#pragma once

#include "support/Status.h"

namespace zentyr {

namespace FileError {

DEFINE_STATUS(unspecified, 14529, "");
DEFINE_STATUS(generic, 14530, "Dos error.");
DEFINE_STATUS(fileNotFound, 14531, "File not found.");
DEFINE_STATUS(badPath, 14532, "Invalid directory.");
DEFINE_STATUS(tooManyOpenFiles, 14533, "Too many open files.");
DEFINE_STATUS(accessDenied, 14534, "Access denied.");
DEFINE_STATUS(invalidFile, 14535, "Invalid file handle.");
DEFINE_STATUS(removeCurrentDirectory, 14536, "The current working directory cannot be removed.");
DEFINE_STATUS(directoryFull, 14537, "There are no directory entries.");
DEFINE_STATUS(badSeek, 14538, "Invalid seek address.");
DEFINE_STATUS(hardwareError, 14539, "There was a hardware error.");
DEFINE_STATUS(sharingViolation, 14540, "The file is in use by another application.");
DEFINE_STATUS(lockViolation, 14541, "The file is in use by another application.");
DEFINE_STATUS(diskFull, 14542, "Disk full.");
DEFINE_STATUS(endOfFile, 14543, "End of file reached.");
DEFINE_STATUS(noMoreFiles, 14562, "No more files.");
DEFINE_STATUS(invalidTlvRecord, 14563, "Invalid TLV record.");
DEFINE_STATUS(recordNotFound, 14565, "TSLV Record Not Found.");
DEFINE_STATUS(notAnOldReport, 29833, "Not a 4.x or earlier version of Zentyr Reports.");

} // namespace FileError

namespace ArchiveError {

DEFINE_STATUS(unspecified, 14657, "");
DEFINE_STATUS(generic, 14658, "");
DEFINE_STATUS(readOnly, 14659, "");
DEFINE_STATUS(endOfFile, 14660, "");
DEFINE_STATUS(writeOnly, 14661, "");
DEFINE_STATUS(badIndex, 14662, "");
DEFINE_STATUS(badClass, 14663, "");
DEFINE_STATUS(badSchema, 14664, "");

} // namespace ArchiveError

namespace OleError {

/// Made by reportOleError, which keeps the result code.
DEFINE_STATUS(callFailed, 14667, "");

} // namespace OleError

namespace ErrorText {

DEFINE_STRING(details, 4445, "Details: %1s");

// Statuses come in blocks of 64 ids, and the first id of a block is the caption of its messages.
DEFINE_STRING(memoryCaption, 14336, "Zentyr Reports: Memory Error");
DEFINE_STRING(fontCaption, 14400, "Zentyr Reports: Font Error");
DEFINE_STRING(fileCaption, 14528, "Zentyr Reports: File Manager Error");
DEFINE_STRING(generalCaption, 14592, "Zentyr Reports: Error");
DEFINE_STRING(archiveCaption, 14656, "Zentyr Reports: MFC Error");
DEFINE_STRING(libraryCaption, 14720, "Zentyr Reports: CS DLL Error");
DEFINE_STRING(bitmapCaption, 14848, "Zentyr Reports: DIB Error");

} // namespace ErrorText

} // namespace zentyr
