// The format records of fonts and values: the font record of each distinct font and colour, which field and text
// objects, runs of text and line items point to, and the value-format records that a line item of the band layout
// carries for its value family. The conventions of every export record (sizes, packing, texts, who owns what) are those
// of interfaces/ExportRecords.h, which includes this header with the other families.
#pragma once

#include <windows.h>

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// ObjectFormatRecord::alignment and the alignments of the value-format records.
enum class ExportAlignment : std::uint16_t {
    byValueType = 0, ///< numbers to the right, all else to the left
    left = 1,
    centred = 2,
    right = 3,
    justified = 4,
};

#pragma pack(push, 1)

/// One distinct font and colour. Equal ones are shared by every object that shows them.
struct FontRecord
{
    std::uint16_t size = sizeof(FontRecord);
    std::uint32_t reserved = 0;
    LOGFONTW logFont{};         ///< proof quality, default character set
    HFONT font = nullptr;       ///< 0 when filled; a font a module stores here is deleted when the server refills
    COLORREF colour = 0xFFFFFF; ///< of the text; 0xFFFFFF when no font and colour apply
    const wchar_t* colourFormula = nullptr;
    std::uint32_t fontSize = 200; ///< twips
};

/// How a field object shows a number or an amount. Texts are the record's own.
struct NumberFormatRecord
{
    std::uint16_t size = sizeof(NumberFormatRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0; ///< 0 to 3; justified is sent as 0
    std::uint32_t suppressIfZero = 0;
    std::uint16_t negativeType = 0;
    std::uint32_t thousandsSeparators = 0;
    std::uint32_t useLeadingZero = 0;
    std::uint16_t decimalPlaces = 0;
    std::uint16_t rounding = 0; ///< see ExportRounding
    std::uint16_t currencySymbolType = 0;
    std::uint32_t reserved28 = 0;
    std::uint32_t useOneSymbolPerPage = 0;
    std::uint32_t currencyLeads = 0;      ///< the symbol stands before the number
    std::uint32_t currencyInsideSign = 0; ///< the symbol stands inside the negative sign
    wchar_t thousandSymbol = 0;           ///< first character; 0 when empty
    wchar_t decimalSymbol = 0;
    const wchar_t* currencySymbol = nullptr;
    std::uint8_t reserved52[8] = {};
};

struct BooleanFormatRecord
{
    std::uint16_t size = sizeof(BooleanFormatRecord);
    std::uint8_t reserved[6] = {};
    std::uint16_t alignment = 0;
    std::uint16_t outputType = 0;
};

/// Of dates, times and date-times.
struct DateFormatRecord
{
    std::uint16_t size = sizeof(DateFormatRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0;
    std::uint16_t dateOrder = 0;
    std::uint16_t dayType = 0;
    std::uint16_t monthType = 0;
    std::uint16_t yearType = 0;
    const wchar_t* firstSeparator = nullptr;
    const wchar_t* secondSeparator = nullptr;
};

/// Of strings and memos, and of every text object.
struct StringFormatRecord
{
    std::uint16_t size = sizeof(StringFormatRecord);
    std::uint8_t reserved[6] = {};
    std::uint16_t alignment = 0; ///< a text object's alignment is sent unchanged
    std::uint16_t reserved10 = 0;
    std::uint32_t canGrow = 0;
    std::uint16_t reserved16 = 0;
    std::uint16_t reserved18 = 0;
};

#pragma pack(pop)

static_assert(sizeof(FontRecord) == interfaceBytes(114, 122) && offsetof(FontRecord, font) == 98 &&
              offsetof(FontRecord, fontSize) == interfaceBytes(110, 118));
static_assert(sizeof(NumberFormatRecord) == interfaceBytes(60, 64) &&
              offsetof(NumberFormatRecord, useOneSymbolPerPage) == 32 &&
              offsetof(NumberFormatRecord, currencySymbol) == 48);
static_assert(sizeof(BooleanFormatRecord) == 12);
static_assert(sizeof(DateFormatRecord) == interfaceBytes(24, 32));
static_assert(sizeof(StringFormatRecord) == 20 && offsetof(StringFormatRecord, canGrow) == 12);

/// The rounding codes of the format records: a format's rounding 1 to 5 is sent as 17 down to 13, 6 to 17 as 1 to 12.
inline constexpr std::uint16_t exportRoundingCode(std::uint16_t roundingType)
{
    if (roundingType >= 1 && roundingType <= 5)
        return static_cast<std::uint16_t>(18 - roundingType);
    if (roundingType >= 6 && roundingType <= 17)
        return static_cast<std::uint16_t>(roundingType - 5);
    return 0;
}

} // namespace zentyr
