// The members to which an OLAP grid restricts one dimension: the dimension's name, whether the member list applies,
// and the list itself. The groups of one dimension of a grid and a slice condition share a selection; it counts its
// holders and goes with the last (hold it through OlapHeld).
//
//     RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");  // one holder
//     selection->members().add({L"2024\\\\Q1", 1});
//     OlapHeld<RDOlapDimensionSelection> held(selection);
//     selection->release();                                 // the maker's count; `held` keeps it
//
// The record form (records 225, 227, 226) is read and written by the grid that stores its selections once each, the
// snapshot form by the slice conditions of copies, and the archived form of older files is loaded only.
#pragma once

#include "model/olap/RDOlapFieldInfoList.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <string>

namespace zentyr {

class RDOlapDimensionSelection final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOlapDimensionSelection, CSObject)

public:
    /// No holder yet: the list that reads it, or the maker, takes the first count.
    RDOlapDimensionSelection() = default;
    RDOlapDimensionSelection(const RDOlapDimensionSelection&) = delete;
    RDOlapDimensionSelection& operator=(const RDOlapDimensionSelection&) = delete;

    /// A new selection of the dimension, with one holder: its maker.
    static RDOlapDimensionSelection* createForDimension(std::wstring dimensionName);

    std::uint32_t holderCount() const { return m_holderCount; }
    void addHolder() { ++m_holderCount; }
    /// The last release deletes the selection.
    void release();

    const std::wstring& dimensionName() const { return m_dimensionName; }
    void setDimensionName(std::wstring name) { m_dimensionName = std::move(name); }
    /// Two level numbers that are kept and stored with the selection; -1 while unset.
    std::int16_t firstLevel() const { return m_firstLevel; }
    std::int16_t lastLevel() const { return m_lastLevel; }
    void setLevels(std::int16_t first, std::int16_t last)
    {
        m_firstLevel = first;
        m_lastLevel = last;
    }
    /// Whether the member entries are applied to the dimension.
    bool hasMembers() const { return m_hasMembers != 0; }
    std::uint32_t hasMembersValue() const { return m_hasMembers; }
    void setHasMembers(std::uint32_t value) { m_hasMembers = value; }
    const RDOlapFieldInfoList& members() const { return m_members; }
    RDOlapFieldInfoList& members() { return m_members; }

    /// Everything but the dimension's name, which stays the target's own.
    void copyFrom(const RDOlapDimensionSelection& other);

    // Stored forms

    /// Records 225 (the name, the levels and the flag), 227 (the members) and 226.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// A new selection read from records, with no holder; null on failure.
    static Status createFromRecords(CSRecordStream& stream, RDOlapDimensionSelection*& selection);
    Status storeToArchive(CSArchive& archive) const;
    /// A new selection loaded from a snapshot, with one holder.
    static Status createFromArchive(CSArchive& archive, RDOlapDimensionSelection*& selection);
    /// The archived form of older report files, loaded only. Its first version kept a list a hierarchy, which are
    /// joined in their order.
    Status serialize(CSArchive& archive) override;

private:
    Status loadArchivedHeader(CSArchive& archive);

    std::uint32_t m_holderCount = 0;
    std::wstring m_dimensionName;
    std::int16_t m_firstLevel = -1;
    std::int16_t m_lastLevel = -1;
    std::uint32_t m_hasMembers = 0;
    RDOlapFieldInfoList m_members;
};

} // namespace zentyr
