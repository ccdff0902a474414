// The base of every set of formatting options. Each kind of format is a pair of classes and one FormatTable:
//
//     class RDThingFormatInstance : public RDFormatOptionsBase    // plain values: what pages are made from
//     {
//         DECLARE_PERSISTENT_CLASS(RDThingFormatInstance, RDFormatOptionsBase)
//         RDThingFormatInstance() : RDFormatOptionsBase(table) {}
//         bool shaded = false;                                    // options are public members
//         static const FormatTable table;                         // constinit, in the source file
//     };
//
//     class RDThingFormat final : public ConditionalFormat<RDThingFormatInstance>    // adds the formulas: what the
//     {                                                                              // report holds
//         DECLARE_PERSISTENT_CLASS(RDThingFormat, RDThingFormatInstance)
//     };
//
// All the operations below then work, on the formulas too where the object has them. Where two formats meet, they must
// be of one kind. Copying copies the values and the mask, and clones the formulas.
//
// An instance is destroyed by its last release, so put one in a RefPtr only if makeRef made it. A conditional format
// belongs to whatever it formats, and a RefPtr merely borrows it.
#pragma once

#include "formats/FormatTable.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <atomic>

namespace zentyr {

class ConditionFormulas;
class RDFieldManager;

class RDFormatOptionsBase : public CSObject
{
    DECLARE_CLASS(RDFormatOptionsBase, CSObject)

public:
    // The use count, which any thread may change

    std::int32_t addRef() const { return ++m_useCount; }
    std::int32_t release() const;
    void setDeletesOnRelease(bool deletes) { m_deletesOnRelease = deletes; }

    // The mask, for editing several objects at once. A clear bit says that they disagree on that option or formula,
    // and that the value here means nothing. A new format has all its bits.

    OptionBits getOptionMask() const { return m_optionMask; }
    void setOptionMask(OptionBits mask) { m_optionMask = mask; }
    bool hasOption(OptionBits bit) const { return (m_optionMask & bit) != 0; }
    void markOption(OptionBits bit) { m_optionMask |= bit; }

    /// Compares the values or the formulas behind one bit, whatever the masks say.
    bool isOptionDifferent(OptionBits bit, const RDFormatOptionsBase& other) const;
    /// Whether taking this option from the other would change anything.
    bool isChangedBy(OptionBits bit, const RDFormatOptionsBase& other) const;
    bool isChangedByOther(const RDFormatOptionsBase& other) const;
    /// Takes each option and formula that the other's mask has.
    virtual void copyChangedFrom(const RDFormatOptionsBase& other);

    /// Whether this format has the bit and the other does not agree with it.
    bool differsFrom(OptionBits bit, const RDFormatOptionsBase& other) const;
    /// Clearing the bit of a formula removes the formula.
    void clearIfDifferent(OptionBits bit, const RDFormatOptionsBase& other);
    /// Leaves in the mask only what both agree on.
    void keepCommonOptions(const RDFormatOptionsBase& other);

    /// Compares every row of the table's options, with a bit or without.
    bool hasSameOptions(const RDFormatOptionsBase& other) const;

    // Condition formulas. An instance has none, and takes none.

    virtual ConditionFormulas* getConditions() { return nullptr; }
    virtual const ConditionFormulas* getConditions() const { return nullptr; }

    bool offersConditionFormula(FormatPropertyId property) const;
    /// Both reach only the formulas that are offered to the user. `formula` may be null.
    void setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property);
    RDFormulaFieldDefinition* getConditionFormula(FormatPropertyId property) const;

    const FormatTable& getTable() const { return *m_table; }

    // Stored forms. `fields` is the manager of the report that is being loaded into.

    Status writeRecords(CSRecordStream& stream) const override;
    virtual Status readRecords(CSRecordStream& stream, RDFieldManager& fields);
    /// The copy that undo and the clipboard keep.
    virtual Status storeToArchive(CSArchive& archive) const;
    virtual Status loadFromArchive(CSArchive& archive, RDFieldManager& fields);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

protected:
    explicit RDFormatOptionsBase(const FormatTable& table);
    RDFormatOptionsBase(const RDFormatOptionsBase& other)
        : CSObject(other), m_table(other.m_table), m_optionMask(other.m_optionMask)
    {}
    RDFormatOptionsBase& operator=(const RDFormatOptionsBase& other)
    {
        m_optionMask = other.m_optionMask;
        return *this;
    }

    /// Called when any stored form has assigned the options, to bring them into range and into step.
    virtual void repairLoadedOptions() {}

    /// The body of the instance record, which some export records share.
    Status writeOptionValues(CSRecordStream& stream) const;

private:
    Status readInstanceRecord(CSRecordStream& stream);

    const FormatTable* m_table;
    OptionBits m_optionMask = 0;
    mutable std::atomic<std::int32_t> m_useCount = 0;
    bool m_deletesOnRelease = true;
};

/// Reads the version word of one class of a legacy form, and gives the newest rows that the class then holds.
Status readFormatLegacyVersion(CSArchive& archive, bool hasSecondVersion, Stored& newest);

} // namespace zentyr
