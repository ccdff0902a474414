// DSBurstingIndexes is a data source's bursting index set together with what the set asks of its host: the report's
// bursting fields and where their values lie in the saved records, taken once when the set is made (the batch writer
// asks for them on its own thread, while the report may change), and scratch files of its own, which go with it.
//
// The data source makes one whenever its saved records start afresh and the report has bursting fields that the records
// hold, and hands the set to the saved records, whose writer fills it batch by batch and which store it with
// themselves.
#pragma once

#include "records/bursting/SRBurstingIndexSet.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zentyr {

class CSTempFile;
class DSReportState;
class SavedDataStreams;

class DSBurstingIndexes final : public BurstingIndexHost
{
public:
    /// What the set asks of the data source at the time it asks.
    struct Owner
    {
        std::function<SavedDataStreams*()> savedDataStreams;
        std::function<bool()> holdsUnicodeText;
    };

    /// Null when the report has no bursting field whose values the saved records hold.
    static std::unique_ptr<DSBurstingIndexes> create(const DSReportState& state, StringComparison strings, Owner owner);
    ~DSBurstingIndexes();
    DSBurstingIndexes(const DSBurstingIndexes&) = delete;
    DSBurstingIndexes& operator=(const DSBurstingIndexes&) = delete;

    SRBurstingIndexSet& set() { return *m_set; }

    /// Whether the slot at `offset` of a side holds the value of a bursting text field.
    bool indexesTextAt(BurstingSide side, std::uint32_t offset) const;
    /// A text that lay beside its record was indexed by the reference in its slot, not by its value, so that the
    /// indexes no longer tell which records hold which texts. Made indexes start sure; saved ones never are.
    void markTextsUnsure() { m_textsSure = false; }
    bool areTextsSure() const { return m_textsSure; }

    // BurstingIndexHost

    std::vector<BurstingFieldInfo> burstingFields() const override { return m_fields; }
    Status locateField(const RDFieldDefinition& field, std::uint32_t& offset, std::uint16_t& presenceBit) override;
    StringComparison stringComparison() const override { return m_strings; }
    CSFileBase* getScratchFile(std::uint32_t kind, std::uint32_t& base) override;
    void releaseScratchFile(std::uint32_t kind, CSFileBase& file) override;
    SavedDataStreams* savedDataStreams() override { return m_owner.savedDataStreams(); }
    bool holdsUnicodeText() const override { return m_owner.holdsUnicodeText(); }

private:
    /// Scratch kinds run from the set's first kind, eight of them.
    static constexpr std::size_t scratchKinds = 8;

    struct Place
    {
        const RDFieldDefinition* field;
        std::uint32_t offset;
        std::uint16_t presenceBit;
        BurstingSide side;
        bool isText;
    };

    DSBurstingIndexes(StringComparison strings, Owner owner);

    std::vector<BurstingFieldInfo> m_fields;
    std::vector<Place> m_places;
    StringComparison m_strings;
    Owner m_owner;
    std::array<std::unique_ptr<CSTempFile>, scratchKinds> m_scratch;
    std::unique_ptr<SRBurstingIndexSet> m_set;
    bool m_textsSure = true;
};

} // namespace zentyr
