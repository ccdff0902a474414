// The strings of the data explorer.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

// The file types of a database file; each description is followed by its pattern.
DEFINE_STRING(userDefaultFileType, 16869, "User Default ");
DEFINE_STRING(optionsSheetCaption, 17136, "Options");
// From here to 26029 the ids run in pairs: the description has the even number and its pattern the
// odd one after it, as 26008 and 26009. A new file type needs both strings.
DEFINE_STRING(excelFileType, 26008, "Excel (*.xls, *.xlw)");
// Windows file dialogs separate the patterns of one type by semicolons, so the comma that the
// description uses would not work here. A translation may change the description but has to leave
// the pattern alone.
DEFINE_STRING(excelFilePattern, 26009, "*.xls;*.xlw");
// The patterns in parentheses are there for the user to read, while the next string is the one
// that selects files; a change to the extensions belongs in both.
DEFINE_STRING(xmlFileType, 26010, "XML Files (*.xml;*.xsd)");
DEFINE_STRING(xmlFilePattern, 26011, "*.xml;*.xsd");
DEFINE_STRING(fieldDefinitionFileType, 26012, "Field Definition (*.ttx)");
DEFINE_STRING(fieldDefinitionFilePattern, 26013, "*.ttx");
DEFINE_STRING(xbaseFileType, 26014, "xBase Files (*.dbf)");
DEFINE_STRING(xbaseFilePattern, 26015, "*.dbf");
DEFINE_STRING(paradoxFileType, 26016, "Paradox Files (*.db)");
DEFINE_STRING(paradoxFilePattern, 26017, "*.db");
DEFINE_STRING(btrieveFileType, 26018, "Btrieve Dictionaries (*.ddf)");
DEFINE_STRING(btrieveFilePattern, 26019, "*.ddf");
DEFINE_STRING(accessFileType, 26020, "Access Files (*.mdb)");
DEFINE_STRING(accessFilePattern, 26021, "*.mdb");
DEFINE_STRING(dataLinkFileType, 26022, "Data Link Files (*.udl)");
DEFINE_STRING(dataLinkFilePattern, 26023, "*.udl");
DEFINE_STRING(queryFileType, 26024, "Zentyr Query Files (*.qry)");
DEFINE_STRING(queryFilePattern, 26025, "*.qry");
DEFINE_STRING(dictionaryFileType, 26026, "Zentyr Dictionary Files (*.civ;*.dc5)");
DEFINE_STRING(dictionaryFilePattern, 26027, "*.civ;*.dc5");
DEFINE_STRING(allFilesType, 26028, "All Files");
// On Windows this pattern also matches names that have no extension.
DEFINE_STRING(allFilesPattern, 26029, "*.*");
DEFINE_STRING(fileTypesEnd, 26030, " ");

// The tree.
DEFINE_STRING(dataEnvironmentErrorCaption, 45568, "Data Environment Error");
// The mark %1s takes the command's name, so a translation has to keep it. The text also names the
// F5 key and must follow if the key for refreshing changes.
DEFINE_STRING(dataEnvironmentCommandGone, 45569,
              "Command '%1s' cannot be found because Data Environment has been changed. Please press F5 to refresh.");
DEFINE_STRING(operationNotAvailableCaption, 22823, "Operation not available !");
DEFINE_STRING(operationNeedsReport, 22822,
              "This operation is only available against an opened report.\r\nPlease open or create a report first.");
/// The drivers that "Create New Connection" lists first, when the options name none.
DEFINE_STRING(databaseOrderDefault, 20414, ";");

// The captions of the model's fixed names, in the user's language; the names themselves stay as they are.
DEFINE_STRING(captionMoreDataSources, 22753, "More Data Sources");
DEFINE_STRING(captionCurrentConnections, 22756, "Current Connections");
DEFINE_STRING(captionConnectUsingDataLinkFile, 24312, "Connect Using Data Link File");
DEFINE_STRING(captionZentyrDictionaryFiles, 22804, "Zentyr Dictionary Files");
DEFINE_STRING(captionDictionaryQuery, 22802, "Dictionary / Query");
// DbItem::isFavorite compares the folder's name with its own literal, not with this caption, so
// translating this text does not affect which items count as favourites.
DEFINE_STRING(captionFavorites, 22757, "Favorites");
DEFINE_STRING(captionDatabaseFiles, 22754, "Database Files");
DEFINE_STRING(captionConnectUsingFileDataSource, 24329, "Connect Using File Data Source");
DEFINE_STRING(captionFindDatabaseFile, 24330, "Find Database File");
DEFINE_STRING(captionFindNewFile, 22807, "Find New File");
DEFINE_STRING(captionHistory, 22755, "History");
DEFINE_STRING(captionVantryFiles, 22805, "Vantry Files");
// A different entry from "Create New Connection": DbItemKind has this name under action and the
// other under newConnection, so a translation should keep the two apart.
DEFINE_STRING(captionMakeNewConnection, 22770, "Make New Connection");
DEFINE_STRING(captionMakeNewRecordset, 22809, "Make New Recordset");
DEFINE_STRING(captionMetadataQuery, 22803, "Vodezozi Dido / Query");
DEFINE_STRING(captionMicrosoftRepository, 22808, "Microsoft Repository");
DEFINE_STRING(captionCreateNewDataSource, 24331, "Create New Data Source");
DEFINE_STRING(captionOdbc, 22752, "ODBC");
DEFINE_STRING(captionZentyrSqlQueryFiles, 22806, "Zentyr SQL Query Files");
DEFINE_STRING(captionCreateNewConnection, 22826, "Create New Connection");
DEFINE_STRING(captionDataEnvironment, 17605, "Data Environment");
DEFINE_STRING(captionNoItemsFound, 24444, "...no items found...");
DEFINE_STRING(captionOledb, 22810, "OLEDB");
DEFINE_STRING(captionProjectData, 22811, "Project Data");
DEFINE_STRING(captionAdo, 22812, "ADO");
DEFINE_STRING(captionAdoNetDatasets, 22813, "ADO.NET DataSets");
DEFINE_STRING(captionDatabaseDllName, 22758, "Database DLL Name");
DEFINE_STRING(captionDirectory, 22759, "Directory");
DEFINE_STRING(captionDatasourceType, 22760, "Datasource Type");
DEFINE_STRING(captionFile, 22761, "File");
DEFINE_STRING(captionSql, 22762, "SQL");
DEFINE_STRING(captionRecurringFile, 22763, "Recurring File");
// The ids do not follow the order of the list: 20539 stands between 22763 and 22764. Look through
// the whole list before taking a number for a new string.
DEFINE_STRING(captionQualifiers, 20539, "Qualifiers");
DEFINE_STRING(captionStoredProcedures, 22764, "Stored Procedures");
DEFINE_STRING(captionTables, 22765, "Tables");
DEFINE_STRING(captionViews, 20540, "Views");
DEFINE_STRING(captionSystemTables, 20541, "System Tables");
DEFINE_STRING(captionSynonyms, 20542, "Synonyms");
DEFINE_STRING(captionAlias, 20543, "Alias");
DEFINE_STRING(captionRowsetTables, 20544, "Rowset Tables");
DEFINE_STRING(captionAddCommand, 20545, "Add Command");
DEFINE_STRING(captionTableType, 22766, "Table Type");
DEFINE_STRING(captionServer, 22767, "Server");
DEFINE_STRING(captionDatabase, 22768, "Database");
DEFINE_STRING(captionUserName, 22769, "User Name");
DEFINE_STRING(captionServerType, 22776, "Server Type");
DEFINE_STRING(captionTableName, 24303, "Table Name");
DEFINE_STRING(captionAliasName, 24382, "Alias Name");

// The Data Explorer dialog in its modes.
DEFINE_STRING(logOnButtonText, 25201, "Log O&n");
DEFINE_STRING(logOffButtonText, 25202, "Lo&g Off");
// Quotes the buttons' texts, "Log On" and "Close", so renaming or translating a button means
// changing this text too. The compiler joins the pieces without adding anything, so the blank at
// the end of a piece is what keeps two words apart.
DEFINE_STRING(
    logOnInstruction, 24399,
    "Browse through the folders to find your servers.  To log on to a server, click on its plus icon or press "
    "Log On.  When you are finished, press Close.");
DEFINE_STRING(setButtonText, 24442, "Set");
// Refers to the button by the text of setButtonText, so the two have to be translated alike. The
// line break puts the instruction for choosing on a line of its own.
DEFINE_STRING(chooseTableInstruction, 24443,
              "Browse through the items above until you find the table you wish to use.\nOnce found, double click on "
              "the table or select it and press the Set button.");

// The history and favourites.
DEFINE_STRING(olapCaption, 17045, "OLAP");
DEFINE_STRING(olapNotFavorite, 18097, "OLAP data sources cannot be saved as Favorites.");
DEFINE_STRING(fileWarningCaption, 17387, "File Warning");
// The text has no mark for the favourite's name, so it can be shown as it stands, without
// formatting.
DEFINE_STRING(favoriteExists, 24311,
              "You already have a favorite with the same name. If this really is different then you should rename the "
              "existing favorite and try again.");

} // namespace zentyr::ui
