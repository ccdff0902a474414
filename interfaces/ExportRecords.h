// The records through which a record-oriented export-format module learns how a report is built and what it shows:
// the export model that InitExportFormat receives (the report record and the tree below it), the records that the
// server's export engine hands out from its callbacks at the current record, and the two position records of the
// record road.
//
// Every record begins with a 16-bit field holding its size on the interface (its sizeof, which the asserts below fix on
// both word sizes); the fields follow packed, little-endian.
// Most records hold a reserved 32-bit 0 at offset 2. A few (marked "natural") keep the layout that a 32-bit compiler
// gives them without packing: 2 bytes of padding after the size and the reserved 0 at offset 4. Pointers are 4 bytes
// in the 32-bit build, so the offsets in the comments are those of the 32-bit modules; the 64-bit build keeps the
// order with wider pointers. Texts are zero-terminated UTF-16; a null text is no text. Counts are 16-bit and go with a
// null array when they are 0. Lengths and positions are twips.
//
// The server owns every record it hands out, and keeps fields of its own behind the bytes given here: a module reads
// the size's worth and never frees a record. The records that the engine answers from its callbacks stay valid until
// the next call of the same callback or the end of the job. A module hands the records of the model back to the
// callbacks to name what it asks about.
//
// The records are declared by family, one header each, and this is the one header that gathers them:
//
//     ExportRecordsLayout.h        the report record, its area pairs and sections, groups and sorts
//     ExportRecordsObjects.h       object records with their formats, borders and XML tags, and the other kind records
//     ExportRecordsFields.h        field records and their kinds, and the kind record of a field object
//     ExportRecordsText.h          the paragraphs of a text, and the formatted value that the engine hands out
//     ExportRecordsFormats.h       font records, and the value-format records of line items
//     ExportRecordsFieldFormats.h  the field-format bundle, one sub-record a value family
//     ExportRecordsBands.h         the band layout of modules below interface version 0x0500
//     ExportRecordsGrids.h         the grid records of cross-tabs and OLAP grids, and the cell table of a grid
//     ExportRecordsPosition.h      where the record road stands
#pragma once

#include "interfaces/ExportRecordsBands.h"
#include "interfaces/ExportRecordsFieldFormats.h"
#include "interfaces/ExportRecordsFields.h"
#include "interfaces/ExportRecordsFormats.h"
#include "interfaces/ExportRecordsGrids.h"
#include "interfaces/ExportRecordsLayout.h"
#include "interfaces/ExportRecordsObjects.h"
#include "interfaces/ExportRecordsPosition.h"
#include "interfaces/ExportRecordsText.h"
