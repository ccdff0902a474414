// The strings of the data explorer.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

// The file types of a database file; each description is followed by its pattern.
DEFINE_STRING(userDefaultFileType, 16869, "User Default ");
DEFINE_STRING(excelFileType, 26008, "Excel (*.xls, *.xlw)");
DEFINE_STRING(excelFilePattern, 26009, "*.xls;*.xlw");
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
DEFINE_STRING(allFilesPattern, 26029, "*.*");
DEFINE_STRING(fileTypesEnd, 26030, " ");

// The tree.
DEFINE_STRING(operationNotAvailableCaption, 22823, "Operation not available !");
DEFINE_STRING(operationNeedsReport, 22822,
              "This operation is only available against an opened report.\r\nPlease open or create a report first.");
/// The drivers that "Create New Connection" lists first, when the options name none.
DEFINE_STRING(databaseOrderDefault, 20414, ";");

} // namespace zentyr::ui
