// The statuses and texts of the database layer. FieldError has `columnNotFound` and `logonFailed`.
#pragma once

#include "fields/FieldMessages.h"
#include "fields/kinds/KindMessages.h"
#include "support/Status.h"

namespace zentyr::DatabaseError {

DEFINE_STATUS(unknownEngineError, 31809, "Unknown Query Engine Error");
DEFINE_STATUS(engineError, 31810, "Query Engine Error: '%1s'");
DEFINE_STATUS(tableNotFound, 31812, "The table '%1s' could not be found.");
DEFINE_STATUS(parameterNotFound, 31813, "The parameter '%1s' could not be found.");
DEFINE_STATUS(aliasInUse, 31814, "The table alias '%1s' is already in use in the report.");
DEFINE_STATUS(noSqlExpressions, 31815, "SQL Expressions can not be used in this report.");
DEFINE_STATUS(tableInUse, 31817,
              "Unable to remove table '%1s'.\r\rThere are still fields in the report from this table.  Please clear "
              "them before removing the table.");
DEFINE_STATUS(savingInformation, 31818, "Failed to save database information.");
DEFINE_STATUS(savingSession, 31819, "Failed to save Query Engine session.");
DEFINE_STATUS(loadingInformation, 31820, "Failed to load database information.");
DEFINE_STATUS(loadingSession, 31821, "Failed to load Query Engine session.");
DEFINE_STATUS(rowsetColumnNotFound, 31825, "The rowset column could not be found.");
DEFINE_STATUS(openingRowset, 31826, "Failed to open a rowset.");
DEFINE_STATUS(creatingEngine, 31832, "Failed to create the Zentyr Query Engine.");
DEFINE_STATUS(noMatchingConnection, 31827, "A matching connection could not be found.");
DEFINE_STATUS(dataNotAccessible, 31833, "Data Object cannot be opened/accessed.");
DEFINE_STATUS(fieldsMissing, 31836,
              "One or more fields could not be found in the result set.  Use Verify Database to update the report.");
DEFINE_STATUS(openingConnection, 31837, "Failed to open the connection.");
DEFINE_STATUS(propertyNotFound, 31840, "Cannot find the QE property.");
DEFINE_STATUS(invalidArgument, 31853, "Invalid Argument provided.");
DEFINE_STATUS(queryImpossible, 31854, "Cannot determine the queries necessary to get data for this report.");

} // namespace zentyr::DatabaseError

namespace zentyr::DatabaseText {

DEFINE_STRING(removeTableCaption, 16711, "Remove File");
DEFINE_STRING(removeTableQuestion, 17083, "There are fields in the report from this file. Continue?");
DEFINE_STRING(secondAliasQuestion, 24380,
              "The table \"%1s\" has already been added to this report with alias \"%2s\".\n Do you really want to add "
              "another alias to this table?");
DEFINE_STRING(noQueryNeeded, 31693, "No SQL Query is used because the record selection formula returns no records.");
DEFINE_STRING(warningCaption, 61600, "Database Warning");
DEFINE_STRING(logonPropertiesCaption, 31865, "Logon Properties");

} // namespace zentyr::DatabaseText
