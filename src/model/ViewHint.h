// What a document tells its views and its host has changed. Hosts receive the codes.
#pragma once

#include <cstdint>

namespace zentyr {

/// Where a hint comes with a record (see model/changes/), its class is named here.
enum class ViewHint : std::int32_t {
    none = 0,
    subdocumentChanged = 3,
    sectionHeight = 1000, ///< RDSectionHeightChange
    objectPlaced = 1001,  ///< RDObjectPlacementChange; also for a new place in the drawing order
    objectDeleted = 1002, ///< RDObjectRemoveChange
    objectRect = 1003,    ///< RDObjectRectChange
    objectContent = 1004, ///< CSSnapshotChangeData
    tableRenamed = 1008,
    tables = 1009, ///< tables, connections or the verification
    formulaAdded = 1010,
    formulaRemoved = 1011,
    formulaText = 1012, ///< RDFormulaTextChange
    formulaName = 1013, ///< RDFormulaNameChange
    databaseParametersAdded = 1015,
    databaseParameterRemoved = 1016,
    parameterField = 1014,
    parameterName = 1017, ///< RDParameterNameChange
    fieldFormat = 1018,   ///< RDFieldFormatChange
    guidelines = 1019,
    objectProperty = 1020, ///< CSOwnedChangeData
    objectFormat = 1021,   ///< RDObjectFormatChange
    sorting = 1022,
    textAlignment = 1026, ///< CSOwnedChangeData
    areas = 1027,         ///< areas or groups, and the summaries of groups
    sections = 1028,
    sectionDeleted = 1029, ///< RDSectionChange
    groupDeleted = 1030,   ///< RDGroupAreaPairDeletedChange
    areaOption = 1031,     ///< RDAreaChange
    subreportLinks = 1033,
    objectFonts = 1037, ///< the fonts of a list of objects
    printer = 1034,
    margins = 1035,
    dataSource = 1038,
    reportLaidOut = 1039, ///< a new report made from the wizard's choices
    sectionsLaidOut = 1040,
    objectsWithHeadings = 1041, ///< RDObjectListChange
    subreportClosed = 1042,
    aboutToSave = 1044,
    tableData = 1043, ///< the data behind a table
    stringComparison = 1046,
    workshopClosed = 1047,    ///< the formula workshop closed: what it changed shows
    totalsDropped = 1048,     ///< a data source threw its totals away, to be made again
    sectionVisibility = 1049, ///< RDSectionChange
    suppressPrintingIfNoRecords = 1051,
    subreportObjectMoved = 1052, ///< Sent to the subreport's own document.
    pathChanged = 1053,
    summaryInfo = 1054, ///< the document's summary information or its preview picture option
    runningTotalRemoved = 1056,
    runningTotalAdded = 1057,
    runningTotal = 1058,
    runningTotalName = 1059,
    sqlExpressionAdded = 1060,
    sqlExpressionRemoved = 1061, ///< RDRunningTotalNameChange
    sqlExpressionText = 1062,    ///< RDSQLExpressionTextChange
    sqlExpressionName = 1063,    ///< RDSQLExpressionNameChange
    groupingOnServer = 1064,
    parameterPickList = 1065,
    fieldFirstUsed = 1067, ///< RDFieldFirstUseChange
    fieldLastUsed = 1068,  ///< RDFieldLastUseChange
    runningTotalFieldPlaced = 1069,
    allHeadersOnDrillDown = 1070,
    refreshForSave = 1072,
    customFunctionAdded = 1073,
    customFunctionRemoved = 1074,
    customFunctionText = 1075, ///< RDCustomFunctionTextChange
    customFunctionName = 1076, ///< RDCustomFunctionNameChange
    alertName = 1079,          ///< RDAlertNameChange
    alertsSorted = 1080,
    objectName = 2000,
    subreportName = 2002, ///< RDObjectNameChange, with the subreport's old name
    runOption = 2003,     ///< an option that only the next run reads
    reportChanged = 2004, ///< anything else about the report, from a host
    objectsFound = 2005,
};

} // namespace zentyr
