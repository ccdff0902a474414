// The records of fields: the field record that every object, sort, group and selection showing a field points to,
// the records of each field kind, and the kind record of a field object. The conventions of every export record (sizes,
// packing, texts, who owns what) are those of interfaces/ExportRecords.h, which includes this header with the other
// families.
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// FieldRecord::fieldKind, and what FieldRecord::kindRecord then points to.
enum class ExportFieldKind : std::uint16_t {
    database = 0,  ///< none; also every kind without a code of its own
    formula = 1,   ///< FormulaInfoRecord
    summary = 2,   ///< SummaryInfoRecord
    text = 3,      ///< TextInfoRecord: text of a text object, no field
    special = 4,   ///< SpecialFieldInfoRecord
    groupName = 5, ///< GroupNameInfoRecord
    parameter = 6, ///< PlaceholderRecord
};

/// FieldRecord::valueType: the value types as modules know them.
enum class ExportValueType : std::uint16_t {
    int8 = 0,
    uint8 = 1,
    int16 = 2,
    uint16 = 3,
    int32 = 4,
    uint32 = 5,
    number = 6,
    currency = 7,
    boolean = 8,
    date = 9,
    string = 10,
    memo = 11,
    time = 12,
    dateTime = 13,
};

/// SpecialFieldInfoRecord::type: the special fields as modules know them.
enum class ExportSpecialField : std::uint16_t {
    pageNumber = 0,
    recordNumber = 1,
    groupNumber = 2,
    printDate = 3,
    printTime = 4,
    dataDate = 5,
    dataTime = 6,
    totalPageCount = 7,
    modificationDate = 8,
    modificationTime = 9,
    reportTitle = 10,
    reportComments = 11,
    recordSelectionFormula = 12,
    groupSelectionFormula = 13,
    filePathAndName = 14,
    fileAuthor = 15,
    fileCreationDate = 16,
    pageNofM = 17,
    horizontalPageNumber = 18,
};

#pragma pack(push, 1)

struct FontRecord;
struct FieldFormatRecord;

struct FieldRecord
{
    std::uint16_t size = sizeof(FieldRecord);
    std::uint32_t reserved = 0;
    const wchar_t* name = nullptr; ///< as formulas name the field; the text of a text pseudo-field
    std::uint16_t fieldKind = 0;   ///< ExportFieldKind
    void* kindRecord = nullptr;
    std::uint16_t valueType = 0; ///< ExportValueType
    std::uint16_t length16 = 0;  ///< clamped to 65535
    std::uint32_t length = 0;
};

struct FormulaInfoRecord
{
    std::uint16_t size = sizeof(FormulaInfoRecord);
    std::uint32_t reserved = 0;
    const wchar_t* text = nullptr;
    std::uint16_t constant = 0; ///< the same value for the whole run
    std::uint16_t reserved12 = 0;
};

struct SummaryInfoRecord
{
    std::uint16_t size = sizeof(SummaryInfoRecord);
    std::uint32_t reserved = 0;
    std::uint16_t operation = 0;
    FieldRecord* summarized = nullptr;
};

struct SpecialFieldInfoRecord ///< natural
{
    std::uint16_t size = sizeof(SpecialFieldInfoRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t padding10 = 0;
};

struct GroupNameInfoRecord ///< natural
{
    std::uint16_t size = sizeof(GroupNameInfoRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t groupKind = 0; ///< 0 of the report, 1 a column group, 2 a row group of a cross-tab; 0xFFFF none
    std::uint16_t padding10 = 0;
};

struct TextInfoRecord
{
    std::uint16_t size = sizeof(TextInfoRecord);
    std::uint32_t reserved = 0;
    const wchar_t* text = nullptr;
};

/// The kind record of a field object; a field element of a text has the same layout.
struct FieldObjectRecord
{
    std::uint16_t size = sizeof(FieldObjectRecord);
    std::uint32_t reserved = 0;
    FontRecord* font = nullptr;
    FieldFormatRecord* fieldFormat = nullptr;
    FieldRecord* field = nullptr;
};
using FieldElementRecord = FieldObjectRecord;

#pragma pack(pop)

static_assert(sizeof(FieldRecord) == interfaceBytes(24, 32) &&
              offsetof(FieldRecord, valueType) == interfaceBytes(16, 24));
static_assert(sizeof(FormulaInfoRecord) == interfaceBytes(14, 18));
static_assert(sizeof(SummaryInfoRecord) == interfaceBytes(12, 16));
static_assert(sizeof(SpecialFieldInfoRecord) == 12);
static_assert(sizeof(GroupNameInfoRecord) == 12);
static_assert(sizeof(TextInfoRecord) == interfaceBytes(10, 14));
static_assert(sizeof(FieldObjectRecord) == interfaceBytes(18, 30));

} // namespace zentyr
