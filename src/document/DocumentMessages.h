// The statuses and texts of opening and saving reports.
#pragma once

#include "support/Status.h"

namespace zentyr {

namespace DocumentError {

/// An archive whose schema is the header tag of a tagged file: its report is for the reader of those, never shown.
DEFINE_STATUS(taggedContents, 29825, "");
// The %1s and %2s in these texts are places for arguments, so a changed text must keep them in
// their roles.
DEFINE_STATUS(invalidSchema, 29831, "Invalid report schema.");
DEFINE_STATUS(invalidVersion, 29832, "Invalid report version.");
DEFINE_STATUS(makingViewFormat, 29834, "Error in making view format info.");
DEFINE_STATUS(serializingViewInfo, 29837, "Error in serializing view info.");
DEFINE_STATUS(oleObjectInRepository, 31941, "Linked and Embedded OLE object can not be added to the Repository.");
DEFINE_STATUS(storingDataSources, 61500,
              "Error in storing data sources.\nPlease turn off \"Save Data With Report\" flag and try again.");
// Given by `storeReportParameters` when the stream cannot be opened, and also when writing or
// closing it fails; in the second case the cause is passed along with it.
DEFINE_STATUS(storingParameters, 61501, "Error in storing report parameters.");
// Put on top of the cause by `loadReportParameters` only; `loadReportParametersArchive` hands back
// the cause itself.
DEFINE_STATUS(loadingParameters, 61502, "Error in loading report parameters.");
DEFINE_STATUS(failedToOpen, 61510, "Failed to open document.");
// Sits apart from the other statuses because 61511 to 61524 are taken by the texts below; look at
// both lists before choosing a new number.
DEFINE_STATUS(deviceName, 61525, "%1s is the name of a device, not of a file: the document cannot be saved there.");

} // namespace DocumentError

namespace DocumentText {

// Pairs of label and pattern divided by bars, with two bars closing the list, as the MFC file
// dialog expects.
DEFINE_STRING(reportFileFilter, 24383, "Zentyr Reports|*.rpt|All Files|*.*||");

DEFINE_STRING(failedToSave, 61511, "Failed to save document.");
DEFINE_STRING(cannotFind, 61512,
              "%1s\nCannot find this file.\nPlease verify that the correct path and file name are given.");
DEFINE_STRING(diskFull, 61513, "Destination disk drive is full.");
DEFINE_STRING(unableToWrite, 61514, "Unable to write to %1s, it is read-only or opened by someone else.");
DEFINE_STRING(unableToRead, 61515, "Unable to read from %1s, it is opened by someone else.");
DEFINE_STRING(readFault, 61516, "An unexpected error occurred while reading %1s.");
DEFINE_STRING(writeFault, 61517, "An unexpected error occurred while writing %1s.");
DEFINE_STRING(saveFailedCaption, 61518, "File Save Failed");
// The first argument is the place that failed, the second the place where the document now is.
DEFINE_STRING(savedElsewhere, 61519, "The document could not be saved in %1s. It has been saved in %2s.");
DEFINE_STRING(designerCaption, 61520, "Zentyr Reports ActiveX Designer");
// Only warns that some features may not be supported, whereas the next text says that the report
// cannot be opened.
DEFINE_STRING(laterVersion, 61521,
              "This report was created with a version of Zentyr Reports which is later than the version you are "
              "running. Some features used in the report may not be supported.");
DEFINE_STRING(laterVersionUnreadable, 61522,
              "This report cannot be opened.  It was created with a version of Zentyr Reports which is later than the "
              "version you are running and some features used in the report are not supported.");
// Takes the file first and the title second; the tabs line the two values up.
DEFINE_STRING(saveChanges, 61523,
              "This report has been modified:\n    File: \t%1s\n    Title: \t%2s\n\nWould you like to save the "
              "changes?");
DEFINE_STRING(untitled, 61524, "Untitled");

} // namespace DocumentText

} // namespace zentyr
