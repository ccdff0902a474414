// The records of text: the paragraphs of a text object, made of runs and field elements, and the value-text record
// through which the engine hands out a value formatted as the report shows it. The conventions of every export record
// (sizes, packing, texts, who owns what) are those of interfaces/ExportRecords.h, which includes this header with the
// other families.
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

#pragma pack(push, 1)

struct FontRecord;

struct TabStopRecord ///< natural
{
    std::uint16_t size = sizeof(TabStopRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t position = 0;
    std::uint16_t alignment = 0;
};

struct TextRunRecord
{
    std::uint16_t size = sizeof(TextRunRecord);
    std::uint32_t reserved = 0;
    FontRecord* font = nullptr;
    const wchar_t* text = nullptr; ///< a paragraph that is not the last ends with a line feed
};

struct TextElementRecord
{
    std::uint16_t size = sizeof(TextElementRecord);
    std::uint32_t reserved = 0;
    std::uint16_t isField = 0;
    void* element = nullptr; ///< FieldElementRecord or TextRunRecord
};

struct ParagraphRecord
{
    std::uint16_t size = sizeof(ParagraphRecord);
    std::uint32_t reserved = 0;
    std::uint16_t alignment = 0;
    std::uint16_t firstLineIndent = 0;
    std::uint16_t leftIndent = 0;
    std::uint16_t rightIndent = 0;
    std::uint16_t elementCount = 0;
    TextElementRecord** elements = nullptr;
    std::uint16_t tabStopCount = 0;
    TabStopRecord** tabStops = nullptr;
};

/// The kind record of a text object, and the formatted text that the engine hands out.
struct TextRecord
{
    std::uint16_t size = sizeof(TextRecord);
    std::uint32_t reserved = 0;
    std::uint16_t paragraphCount = 0;
    ParagraphRecord** paragraphs = nullptr;
    std::int32_t suppressIfDuplicated = 0;
    std::int32_t option = 0;
};

/// A value formatted as the report shows it. The pieces are the parts of the text that the layout places apart.
struct ValueTextRecord
{
    std::uint16_t size = sizeof(ValueTextRecord);
    const wchar_t* fixedLeading = nullptr;
    const wchar_t* fixedLeadingMeasure = nullptr;
    std::int32_t option10 = 1;
    const wchar_t* empty14 = nullptr;
    const wchar_t* floatingLeading = nullptr;
    const wchar_t* floatingLeadingMeasure = nullptr;
    const wchar_t* text = nullptr; ///< the whole formatted text, at most 32767 characters
    std::uint16_t alignment = 0;   ///< 0 to 3
    const wchar_t* floatingTrailing = nullptr;
    const wchar_t* floatingTrailingMeasure = nullptr;
    const wchar_t* empty40 = nullptr;
    const wchar_t* fixedTrailing = nullptr;
    const wchar_t* fixedTrailingMeasure = nullptr;
    std::int32_t option52 = 1;
};

#pragma pack(pop)

static_assert(sizeof(TabStopRecord) == 12);
static_assert(sizeof(TextRunRecord) == interfaceBytes(14, 22));
static_assert(sizeof(TextElementRecord) == interfaceBytes(12, 16));
static_assert(sizeof(ParagraphRecord) == interfaceBytes(26, 34) &&
              offsetof(ParagraphRecord, tabStops) == interfaceBytes(22, 26));
static_assert(sizeof(TextRecord) == interfaceBytes(20, 24));
static_assert(sizeof(ValueTextRecord) == interfaceBytes(56, 100) &&
              offsetof(ValueTextRecord, text) == interfaceBytes(26, 46) &&
              offsetof(ValueTextRecord, alignment) == interfaceBytes(30, 54));

} // namespace zentyr
