// The tables of an encapsulated page file, into which page records point instead of repeating a text or a font.
//
// The page writer implements this, and makes itself the document of its record stream, so that whoever is given the
// stream can reach the tables.
#pragma once

#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"

#include <cstdint>
#include <string_view>

namespace zentyr {

class RDFontColourInstance;

class PageTables
{
public:
    /// The index of what has not been registered.
    static constexpr std::uint16_t absent = 0xFFFF;

    /// Null for a stream without tables, in which everything is absent.
    static const PageTables* of(const CSRecordStream& stream) { return stream.documentAs<const PageTables>(); }

    /// Letter case counts.
    virtual std::uint16_t stringIndex(std::wstring_view text) const = 0;
    virtual std::uint16_t fontColourIndex(const RDFontColourInstance& fontColour) const = 0;

protected:
    ~PageTables() = default;
};

} // namespace zentyr
