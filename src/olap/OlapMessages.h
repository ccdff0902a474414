// The statuses of OLAP grids and of their cubes.
#pragma once

#include "support/Status.h"

namespace zentyr::OlapError {

// Pairs the numbers of the OLAP statuses and strings with their English texts, so that the OLAP
// code can report a failure or show a caption by name.
DEFINE_STATUS(cannotOpenCube, 31776, "Unable to open OLAP cube.");
DEFINE_STATUS(loadingFailed, 31777, "Loading an OLAP report failed.");
DEFINE_STATUS(savingFailed, 31778, "Saving an OLAP report failed.");
DEFINE_STATUS(readingMetaDataFailed, 31779, "Reading OLAP meta data failed.");
DEFINE_STATUS(readingCellsFailed, 31780, "Reading OLAP cell data failed.");
DEFINE_STATUS(undoFailed, 31781, "Undoing/redoing OLAP commands failed.");
DEFINE_STATUS(filteringFailed, 31789, "Filtering OLAP members failed.");
DEFINE_STATUS(sortingFailed, 31790, "Sorting OLAP members failed.");
DEFINE_STATUS(subtotalsFailed, 31793, "Calculating subtotals failed.");
// Covers more than the connect call itself: the cube info also answers it when the connection text
// cannot be parsed or edited, or when the undo manager cannot be attached.
DEFINE_STATUS(connectionFailed, 31794, "OLAP Cube connection failed.");
DEFINE_STATUS(dimensionNotFound, 31796, "OLAP dimension not found on cube");
// Answered when the engine's connection dialog cannot be created, set up, shown or read. The cube
// info's logon() does not pass it on, but ends with ok and no connection.
DEFINE_STATUS(connectionDialogFailed, 31797, "Reserved");

} // namespace zentyr::OlapError

namespace zentyr::OlapText {

DEFINE_STRING(gridValue, 17216, "Value");
DEFINE_STRING(olapGrid, 17131, "OLAP Grid");
DEFINE_STRING(totalDisplayed, 31773, "Total Displayed");
DEFINE_STRING(totalExcluded, 31774, "Total Excluded");
/// The questions asked when a report's relational data moves and its OLAP grids read a cube of the old place.
DEFINE_STRING(propagateLocationTitle, 17106, "Propagate Set Location");
// This question offers to make the change for the user; the one after it only asks whether to do
// it now.
DEFINE_STRING(propagateLocationAutomatically, 31807,
              "We suggest that you  change the OLAP cube objects to also use this new data source.  Would you like to "
              "have it done automatically?");
DEFINE_STRING(propagateLocationByHand, 18076,
              "You have changed the relational database location to use a new OLAP data source.  We suggest that you  "
              "change the OLAP cube objects to also use this new data source.  Would you like to do this now? ");

} // namespace zentyr::OlapText
