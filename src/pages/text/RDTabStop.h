// A tab stop of a paragraph: a plain value.
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstdint>

namespace zentyr {

/// How text is placed against a stop. The values are stored; any other counts as `left`.
enum class TabKind : std::int32_t { left = 1, centre = 2, right = 3, decimal = 5 };

class RDTabStop final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDTabStop, CSObject)

public:
    RDTabStop() = default;
    RDTabStop(TabKind stopKind, Twips stopPosition) : position(stopPosition), kind(stopKind) {}

    bool operator==(const RDTabStop& other) const { return position == other.position && kind == other.kind; }

    Twips position = 0; ///< From the left edge of the text.
    TabKind kind = TabKind::left;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    Status storeContents(CSArchive& archive) const;
    Status loadContents(CSArchive& archive);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
};

} // namespace zentyr
