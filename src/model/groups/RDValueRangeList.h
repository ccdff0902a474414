// The named groups of a specified order. Both classes are plain values; group options own a list.
#pragma once

#include "support/objects/CSObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class RDValueRange final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDValueRange, CSObject)

public:
    RDValueRange() = default;
    RDValueRange(std::wstring name, std::wstring condition)
        : groupName(std::move(name)), conditionText(std::move(condition))
    {}

    bool operator==(const RDValueRange& other) const;
    bool isEqual(const CSObject& other) const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    Status serialize(CSArchive& archive) override;

    std::wstring groupName;
    std::wstring conditionText; ///< A formula expression that is true for the records of the group.
};

/// What becomes of the records that belong to no named group. Report files store the codes.
enum class OthersMode : std::int32_t { oneGroup = 0, discard = 1, ownGroups = 2 };

class RDValueRangeList final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDValueRangeList, CSObject)

public:
    bool operator==(const RDValueRangeList& other) const;
    bool isEqual(const CSObject& other) const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// With the entries as archived objects.
    Status serialize(CSArchive& archive) override;
    /// With each entry after a kind code.
    Status serializeReferences(CSArchive& archive);

    std::vector<RDValueRange> ranges; ///< A record belongs to the first that it fits.
    OthersMode othersMode = OthersMode::oneGroup;
};

} // namespace zentyr
