// The statuses and texts of the database layer. FieldError has `columnNotFound` and `logonFailed`.
#pragma once

#include "fields/FieldMessages.h"
#include "fields/kinds/KindMessages.h"
#include "support/Status.h"

namespace zentyr::DatabaseError {

// This text has no placeholder, so it suits an engine failure that comes with no description;
// engineError has room for one.
DEFINE_STATUS(unknownEngineError, 31809, "Unknown Query Engine Error");
DEFINE_STATUS(engineError, 31810, "Query Engine Error: '%1s'");
// Here and in the next two statuses, %1s stands for the name that was looked up, so whoever
// reports one has to supply that name.
DEFINE_STATUS(fieldNotFound, 31811, "The field '%1s' could not be found.");
DEFINE_STATUS(tableNotFound, 31812, "The table '%1s' could not be found.");
DEFINE_STATUS(parameterNotFound, 31813, "The parameter '%1s' could not be found.");
// The alias is the argument, not the table's own name: two aliases of one table are distinct, as
// secondAliasQuestion shows.
DEFINE_STATUS(aliasInUse, 31814, "The table alias '%1s' is already in use in the report.");
DEFINE_STATUS(noSqlExpressions, 31815, "SQL Expressions can not be used in this report.");
// This one refuses the removal outright, while removeTableQuestion lets the user go on in a
// similar case. Its paragraphs are parted by carriage returns, whereas secondAliasQuestion uses a
// line feed.
DEFINE_STATUS(tableInUse, 31817,
              "Unable to remove table '%1s'.\r\rThere are still fields in the report from this table.  Please clear "
              "them before removing the table.");
DEFINE_STATUS(savingInformation, 31818, "Failed to save database information.");
DEFINE_STATUS(savingSession, 31819, "Failed to save Query Engine session.");
DEFINE_STATUS(loadingInformation, 31820, "Failed to load database information.");
DEFINE_STATUS(loadingSession, 31821, "Failed to load Query Engine session.");
// Unlike fieldNotFound, this takes no argument, so the message cannot tell which column was meant.
DEFINE_STATUS(rowsetColumnNotFound, 31825, "The rowset column could not be found.");
DEFINE_STATUS(openingRowset, 31826, "Failed to open a rowset.");
// The numbers do not rise strictly down the list: 31832 stands before 31827. Look through both
// lists before giving a number to a new entry, since no number occurs twice in them.
DEFINE_STATUS(creatingEngine, 31832, "Failed to create the Zentyr Query Engine.");
DEFINE_STATUS(noMatchingConnection, 31827, "A matching connection could not be found.");
// DBDatabaseDefinition::refreshRepositoryObjects tolerates this status, as it does
// FieldError::logonFailed, and goes on to the next table; other failures to open end its loop.
DEFINE_STATUS(dataNotAccessible, 31833, "Data Object cannot be opened/accessed.");
// One message covers any number of fields, so none is named; the text sends the user to Verify
// Database instead.
DEFINE_STATUS(fieldsMissing, 31836,
              "One or more fields could not be found in the result set.  Use Verify Database to update the report.");
DEFINE_STATUS(openingConnection, 31837, "Failed to open the connection.");
DEFINE_STATUS(modelNotLoaded, 31838, "The data model could not be loaded.");
DEFINE_STATUS(propertyNotFound, 31840, "Cannot find the QE property.");
// The failures of the objects of a data model: its integrity, rights, properties, formulas, filters, links and
// connections.
DEFINE_STATUS(modelDamaged, 31842, "The data model is damaged.");
// The logon to the model itself was turned down. A connection inside the model that still lacks a
// logon has its own status, modelConnectionNeedsLogon.
DEFINE_STATUS(modelLogonRefused, 31843, "The data model refused the logon.");
DEFINE_STATUS(modelAccessDenied, 31844, "You have no right to use this object of the data model.");
DEFINE_STATUS(modelPropertyUnreadable, 31845, "A property of the data model could not be read.");
DEFINE_STATUS(modelPropertyRefused, 31846, "A property of the data model could not be set.");
DEFINE_STATUS(modelFormulaInvalid, 31847, "A formula of the data model is not valid.");
DEFINE_STATUS(modelFilterInvalid, 31848, "A filter of the data model is not valid.");
DEFINE_STATUS(modelLinkInvalid, 31849, "A table link of the data model is not valid.");
// Three outcomes for a connection of the model are kept apart here: it is not there, it is there
// but does not open, or it waits for a logon.
DEFINE_STATUS(modelConnectionMissing, 31850, "A data connection of the data model could not be found.");
DEFINE_STATUS(modelConnectionFailed, 31851, "A data connection of the data model could not be opened.");
DEFINE_STATUS(modelConnectionNeedsLogon, 31852, "A data connection of the data model needs a logon.");
DEFINE_STATUS(invalidArgument, 31853, "Invalid Argument provided.");
DEFINE_STATUS(queryImpossible, 31854, "Cannot determine the queries necessary to get data for this report.");
DEFINE_STATUS(modelObjectMissing, 31855, "An object of the data model could not be found.");
DEFINE_STATUS(modelTooNew, 31856, "The data model is of a later version.");
DEFINE_STATUS(dataObjectChanged, 31857, "The data object has changed since the report was saved.");
// The counterpart of fieldNotFound for a model, without a place for the name;
// modelParameterMissing relates to parameterNotFound in the same way.
DEFINE_STATUS(modelFieldMissing, 31858, "A field of the data model could not be found.");
DEFINE_STATUS(modelParameterMissing, 31859, "A parameter of the data model could not be found.");
DEFINE_STATUS(modelRequestRefused, 31860, "The data model refused the request.");

} // namespace zentyr::DatabaseError

namespace zentyr::DatabaseText {

// Caption and question form a pair that speaks of a file; removeMissingTableCaption and its
// question speak of a table that cannot be found.
DEFINE_STRING(removeTableCaption, 16711, "Remove File");
DEFINE_STRING(removeTableQuestion, 17083, "There are fields in the report from this file. Continue?");
// The order of the arguments matters: first the table, then the alias it already has. With
// "Orders" and "Orders_1" the text says that "Orders" was already added with alias "Orders_1".
DEFINE_STRING(secondAliasQuestion, 24380,
              "The table \"%1s\" has already been added to this report with alias \"%2s\".\n Do you really want to add "
              "another alias to this table?");
DEFINE_STRING(noQueryNeeded, 31693, "No SQL Query is used because the record selection formula returns no records.");
DEFINE_STRING(warningCaption, 61600, "Database Warning");
DEFINE_STRING(logonPropertiesCaption, 31865, "Logon Properties");
DEFINE_STRING(serverTypeProperty, 20534, "Server Type");
DEFINE_STRING(serverNameProperty, 20535, "Server Name");
DEFINE_STRING(userIdProperty, 20536, "User ID");
DEFINE_STRING(passwordProperty, 20537, "Password");
DEFINE_STRING(databaseProperty, 20538, "Database");
DEFINE_STRING(useDsnPropertiesProperty, 20550, "Use DSN Default Properties");
DEFINE_STRING(driversWithOwnPrompt, 31687, "PSQODB32");
DEFINE_STRING(driversWithOwnPromptValue, 31688, "NameOfDllHasPrompt");
DEFINE_STRING(mapFieldsCaption, 31866, "Map Fields");
DEFINE_STRING(databaseNowUpToDate, 17080, "The database is now up to date.");
// This only announces the repair and asks nothing, unlike removeMissingTableQuestion, which needs
// an answer.
DEFINE_STRING(databaseFileChanged, 17082, "The database file \"%1s\" has changed.  Proceeding to fix up the report!");
DEFINE_STRING(removeMissingTableCaption, 26551, "Remove Table");
DEFINE_STRING(removeMissingTableQuestion, 26552,
              "The database table \"%1s\" cannot be found. Proceed to remove this table from the report?");

DEFINE_STRING(errorCaption, 18082, "Error");
DEFINE_STRING(olapScriptNotSupported, 18083,
              "Reports based on the OLAP script method of older versions are not supported in this release.");
} // namespace zentyr::DatabaseText
