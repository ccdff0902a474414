// The reader of the database section of an older report: the tagged records (CSTLVFile.h) that reports of version 4
// and earlier hold in their record 4097, and later ones in the stream "Database (TLV)". It fills a
// LegacyDatabaseModel, which the conversion (LegacyDatabaseConversion.h) turns into the report's database.
//
// Numbers are little-endian, offsets count from the start of a record's data, and texts are 8-bit, ended by a NUL.
// A required record is found by reading on past records of other tags (and past those of its tag too short for it);
// an optional one is read only when it is the next. The section, in its order:
//
//     0x2044  version stamp, optional, exactly 5 bytes: major (2), minor (2), letter (1)
//     0x2000  header: refers to a file (2), version (4, 1), letter (1, "A" to "T": which records follow)
//   a section that refers to a file:
//     0x2036  options, anywhere after the header (below)
//     0x201D  file information, at most 684 bytes: text (80), text (80), number (4), path (260), text (260)
//     0x2038  a copy of the file, in records that follow one another, each packed on its own (ImplodedRecords.h)
//   The file is a query file when its name ends in ".qry"; one of ".dct", ".dc5" or ".civ" is a dictionary; one of
//   any other name is a query file when it (or, when it is missing, the copy) holds a select block. The copy of a
//   missing file is expanded into a temporary file that the model owns, and stands in for a missing query file.
//   a section that describes its tables:
//     0x2023  from "S": word A, has text 1, has text 2, word B, has text 3, has text 4 (2 each); a text 0x2024 each
//     0x2003  table count: before "D" a count (2); from "D" the count (2) and a word (2)
//     per table:
//       0x2006 module, 0x2004 directory, 0x2005 location, 0x2011 alias
//       0x2012 table record, words: before "C" 2 bytes (the second word, the first being 1); from "C" 4 (first,
//              second); "H" 6 (+ has dictionary); "K" 8 (+ has logon); "L" 10 (+ has texts); from "M" 12 (+ has name)
//       0x2039 from "P", optional, 2 bytes, dropped
//       0x2018 dictionary, when it has one; 0x2019 to 0x201C server type, server name, database, user, with a logon
//       0x201F, 0x2020, 0x2021 when it has texts; from "P" a lone 0x2021 when it has none; 0x2022 name, with a name
//       0x2007 field count (2); per field, in the reverse of the order that the report takes them:
//         0x2008 name; 0x2009 nine words: value type (11 a text, whose length is twice the one stored; 255 a text
//                of twice the length and its NUL), length, three words, the driver's type code, three words;
//         0x203A, 0x203B optional, dropped; 0x203C optional block of entries, dropped; 0x2029 description, optional
//       of a stored procedure (the first word of its table record 2), whose table must have a logon:
//         0x202A parameter count (2); per parameter 0x202B name, 0x202C record, 0x202D the default's bytes. The
//                record: SQL type (2), two words (4, 2), the default's length (2); from 16 bytes + value type (2) and
//                default is null (4); from 20 + has a default (4); at 38 + eight options (2 each) and the driver
//                prompts itself (2). Other options than 0, 1, 0, 0, 0, 1, 0, 0 (the fifth may be below 0) are
//                followed by 0x2049 a count (2) of values, each 0x204C range kind (2), 0x204D flags (1), 0x204A
//                length (2), 0x204B bytes, and for a range (kind not 0) its end in another 0x204A and 0x204B
//       0x200A index count (2); per index:
//         0x200B words: index word, key count; from "E" + has a default name, has a default file; from "G" + a word;
//                from "I" + two words (14 bytes)
//         0x200C the key count's field ids (2 each), or with no keys 0x2014 expression and 0x2015 word (2)
//         0x2016 name without a default name; 0x2017 file without a default file
//     0x200D  from "B": link count (2); per link: 0x200E from-table, 0x2013 field count (2), a 0x200F per field,
//             0x200E to-table, 0x2010 link record: words 1 and 2 (before "J" 4 bytes); + word 3, which is the join
//             ("J" to "M", 6 bytes); + ten destination field ids (2 each) at 6 and their count at 26 ("N", 28 bytes,
//             a shorter record joins as 3 with no ids); + the join at 28 (from "O", 30 bytes)
//     0x2036  options, optional: 112 bytes (LegacyDatabaseOptions)
//   then, in both kinds:
//     0x2045  server property: a table's alias; 0x2046 kind (4); 0x2047 its bytes; repeated
//     0x2024  up to two more texts of the header
//     0x204E  connection text of a table: key (4), a record with the table's alias; the first time a key is met
//             0x204F kind (4), 0x2050 bytes (left out for kind 3), 0x2051 match by its bytes (4); repeated
//     0x2052  the second text of each table, in table order
#pragma once

#include "database/legacy/LegacyDatabaseModel.h"
#include "support/Status.h"

namespace zentyr {

class CSTLVFile;

/// Reads the section into an empty model. A failure while reading the tables, links or options of a described
/// section keeps what was read and is not the result: that is the status of the records after them.
Status readLegacyDatabaseSection(CSTLVFile& file, LegacyDatabaseModel& model);

} // namespace zentyr
