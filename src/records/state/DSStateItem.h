// The report state's snapshots of the fields that have a place in the saved records.
//
// An item holds its field with a hold count and hears its notices, so that it learns when the field changes (it is
// then stale) or goes (it lets go of it). A slot item also says where the field's value lies in its saved record: its
// index there (its null bit) and its byte offset. Items are stored with the report state as records of the record
// stream; older reports kept them in the archive form. The report state owns every item, each in one of its lists.
//
// Record tags: 64 the field and its plan number, 65 the slot, then one record a kind (7 database field, 63 SQL
// expression, 116 custom function, 8 formula, 20 summary, 23 special field; a running total writes only its slot).
//
// The older archive form (only ever read) opens each class's part with the version word 0x500, from the base on:
//     state item       0x500, field (reference by kind and index: null word, kind, index), plan number (short)
//     slot item        0x500, index, byte offset (words)
//     formula          the formula's text
//     summary          0x500, group level (short, -1 none), summarised field, operation (word), second field,
//                      parameter (word)
// A failure is wrapped in the code of the class whose part failed (31618 state item to 31623 summary).
#pragma once

#include "fields/EvaluationTime.h"
#include "fields/FieldRef.h"
#include "fields/SummaryKey.h"
#include "formula/runtime/FLCode.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDFieldManager;

/// The record tags of the items, in the state's stored form.
namespace StateItemTag {
constexpr std::uint16_t databaseField = 7;
constexpr std::uint16_t formula = 8;
constexpr std::uint16_t summary = 20;
constexpr std::uint16_t specialField = 23;
constexpr std::uint16_t sqlExpression = 63;
constexpr std::uint16_t field = 64;
constexpr std::uint16_t slot = 65;
constexpr std::uint16_t customFunction = 116;
} // namespace StateItemTag

inline constexpr std::uint16_t stateRecordVersion = 0x701;
/// A slot record of this version has a 32-bit byte offset.
inline constexpr std::uint16_t wideSlotRecordVersion = 0x702;
/// The version word that opens each item's part of the older archive form.
inline constexpr std::uint16_t legacyItemVersion = 0x500;

/// The classes of slot item, as the older archive form numbers them.
enum class StateItemKind : std::uint16_t {
    state = 1,
    fieldSlot = 2,
    databaseField = 3,
    specialField = 4,
    formula = 5,
    summary = 6,
    sqlExpression = 7, ///< not in the older form
    customFunction = 8,
    runningTotal = 9,
};

/// What reading an item needs: the report's fields, to find the stored references again.
struct StateReadContext
{
    RDFieldManager& fields;
};

class DSStateItem : public CSObject
{
    DECLARE_CLASS(DSStateItem, CSObject)

public:
    static constexpr std::int16_t unnumbered = -1;

    explicit DSStateItem(RDFieldDefinition* field);
    ~DSStateItem() override;

    virtual StateItemKind getKind() const { return StateItemKind::state; }
    RDFieldDefinition* getField() const { return m_field.get(); }
    bool matches(const RDFieldDefinition* field) const { return m_field.get() == field; }
    /// The field has changed since the item was made or last accepted.
    bool isStale() const { return m_isStale; }
    void setStale(bool stale) { m_isStale = stale; }
    /// The item's number in the evaluation plan.
    std::int16_t getPlanNumber() const { return m_planNumber; }
    void setPlanNumber(std::int16_t number) { m_planNumber = number; }

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    /// The item's records, whole.
    Status writeRecords(CSRecordStream& stream) const override;
    virtual Status readRecords(CSRecordStream& stream, const StateReadContext& context);
    /// The older archive form, after the kind word.
    virtual Status loadArchive(CSArchive& archive, const StateReadContext& context);

protected:
    /// The tag-64 record, which opens every slot item's own records.
    Status writeFieldRecord(CSRecordStream& stream) const;
    Status readFieldRecord(CSRecordStream& stream, const StateReadContext& context);
    void setField(RDFieldDefinition* field) { m_field.set(field); }

private:
    FieldRef<> m_field{this, FieldCount::hold};
    bool m_isStale = false;
    std::int16_t m_planNumber = unnumbered;
};

class DSFieldSlotItem : public DSStateItem
{
    DECLARE_CLASS(DSFieldSlotItem, DSStateItem)

public:
    DSFieldSlotItem(RDFieldDefinition* field, std::uint32_t byteOffset, std::uint16_t index)
        : DSStateItem(field), m_index(index), m_byteOffset(byteOffset)
    {}

    StateItemKind getKind() const override { return StateItemKind::fieldSlot; }
    std::uint16_t getIndex() const { return m_index; }
    void setIndex(std::uint16_t index) { m_index = index; }
    std::uint32_t getByteOffset() const { return m_byteOffset; }
    void setByteOffset(std::uint32_t offset) { m_byteOffset = offset; }
    /// A summary that arrives with the database record, from a grouping on the server.
    bool isInDatabaseRecord() const { return m_inDatabaseRecord; }
    void setInDatabaseRecord(bool in) { m_inDatabaseRecord = in; }
    /// The number of a memo or BLOB in the evaluation plan's second counter.
    std::int16_t getSecondNumber() const { return m_secondNumber; }
    void setSecondNumber(std::int16_t number) { m_secondNumber = number; }

    /// The field's own time.
    virtual EvaluationTime getEvaluationTime() const;
    /// A copy of the same kind, for the same field and slot, not numbered.
    virtual std::unique_ptr<DSFieldSlotItem> clone() const;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;
    Status loadArchive(CSArchive& archive, const StateReadContext& context) override;

protected:
    /// The tag-65 record, with the tag-64 record inside.
    Status writeSlotRecord(CSRecordStream& stream) const;
    Status readSlotRecord(CSRecordStream& stream, const StateReadContext& context);
    void copySlotTo(DSFieldSlotItem& copy) const;

private:
    std::uint16_t m_index;
    std::uint32_t m_byteOffset;
    bool m_inDatabaseRecord = false;
    std::int16_t m_secondNumber = unnumbered;
};

class DSDatabaseFieldItem : public DSFieldSlotItem
{
    DECLARE_CLASS(DSDatabaseFieldItem, DSFieldSlotItem)

public:
    DSDatabaseFieldItem(RDFieldDefinition* field, std::uint32_t byteOffset, std::uint16_t index);

    StateItemKind getKind() const override { return StateItemKind::databaseField; }
    /// Whether the field was fixed before reading when the item was made.
    bool isConstant() const { return m_isConstant; }
    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;
    /// The older form kept no constant flag: it is the field's own.
    Status loadArchive(CSArchive& archive, const StateReadContext& context) override;

protected:
    bool m_isConstant = false;
};

class DSSQLExpressionItem final : public DSDatabaseFieldItem
{
    DECLARE_CLASS(DSSQLExpressionItem, DSDatabaseFieldItem)

public:
    DSSQLExpressionItem(RDFieldDefinition* field, std::uint32_t byteOffset, std::uint16_t index,
                        std::wstring text = {});

    StateItemKind getKind() const override { return StateItemKind::sqlExpression; }
    const std::wstring& getText() const { return m_text; }
    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;

private:
    std::wstring m_text;
};

class DSCustomFunctionItem final : public DSFieldSlotItem
{
    DECLARE_CLASS(DSCustomFunctionItem, DSFieldSlotItem)

public:
    /// Copies the function's text and version.
    explicit DSCustomFunctionItem(RDFieldDefinition* function);

    StateItemKind getKind() const override { return StateItemKind::customFunction; }
    const std::wstring& getText() const { return m_text; }
    std::uint32_t getVersion() const { return m_version; }
    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status writeRecords(CSRecordStream& stream) const override;
    /// Takes the text and the version from the function again.
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;

private:
    void copyFromFunction();

    std::wstring m_text;
    /// Custom functions of this system carry no version of their own: it stays 0, and the text decides.
    std::uint32_t m_version = 0;
};

/// The compiled form of a formula when it was last checked: a copy of its code, compared byte for byte.
class DSFormulaItem final : public DSFieldSlotItem
{
    DECLARE_CLASS(DSFormulaItem, DSFieldSlotItem)

public:
    /// Takes a compiled copy at once.
    DSFormulaItem(RDFieldDefinition* formula, std::uint32_t byteOffset, std::uint16_t index, EvaluationTime time);

    StateItemKind getKind() const override { return StateItemKind::formula; }
    EvaluationTime getEvaluationTime() const override { return m_time; }
    bool holdsCompiledCopy() const { return m_holdsCompiledCopy; }
    /// Only snapshots older than compiled copies, and a record selection's read with saved data until it is checked,
    /// keep the formula's text.
    const std::wstring& getText() const { return m_text; }
    /// Whether the formula's code now differs from the copy; a formula without code always does.
    bool differsFrom(const RDFieldDefinition& formula) const;
    /// Whether a selection formula now differs from the copy. An empty selection has no code, and is unchanged where
    /// the copy is of no code and no text either.
    bool selectionDiffersFrom(const RDFieldDefinition& selection) const;
    /// Drops the text and copies the formula's code.
    void refreshCompiledCopy();
    /// Holds `text` in place of the code, as a record selection's snapshot read with saved data does until it is
    /// checked.
    void keepText(std::wstring text);
    /// Evaluated while printing, and not yet placed in a section's order.
    bool isPrintTimeCopy() const { return m_time == EvaluationTime::whilePrintingRecords && m_printTimeCopy; }
    void setPrintTimeCopy(bool copy) { m_printTimeCopy = copy; }
    /// The formula's value length when the slot was made or read: a longer value needs a new layout of its record.
    std::int32_t getRecordedLength() const { return m_recordedLength; }
    /// Attaches the snapshot to another formula, or to none.
    void attachTo(RDFieldDefinition* formula) { setField(formula); }

    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;
    Status loadArchive(CSArchive& archive, const StateReadContext& context) override;

private:
    std::optional<FLCode> m_compiled;
    bool m_holdsCompiledCopy = false;
    std::wstring m_text;
    EvaluationTime m_time;
    bool m_printTimeCopy = true;
    std::int32_t m_recordedLength = 0;
};

class DSSpecialFieldItem final : public DSFieldSlotItem
{
    DECLARE_CLASS(DSSpecialFieldItem, DSFieldSlotItem)

public:
    using DSFieldSlotItem::DSFieldSlotItem;

    StateItemKind getKind() const override { return StateItemKind::specialField; }
    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, const StateReadContext& context) override;
    Status loadArchive(CSArchive& archive, const StateReadContext& context) override;
};

/// What a summary was when its item was made, as an older file's state kept it: its group's level (-1 for none), its
/// fields and operation. The state takes the values over into its own list of summaries.
class DSSummaryItem final : public DSFieldSlotItem
{
    DECLARE_CLASS(DSSummaryItem, DSFieldSlotItem)

public:
    using DSFieldSlotItem::DSFieldSlotItem;

    StateItemKind getKind() const override { return StateItemKind::summary; }
    std::int16_t getGroupLevel() const { return m_groupLevel; }
    /// The key without its group, which the level names.
    const SummaryKey& getKey() const { return m_key; }
    std::unique_ptr<DSFieldSlotItem> clone() const override;
    Status loadArchive(CSArchive& archive, const StateReadContext& context) override;

private:
    std::int16_t m_groupLevel = -1;
    SummaryKey m_key;
};

/// Makes the slot item of the field's kind.
std::unique_ptr<DSFieldSlotItem> createSlotItemForField(RDFieldDefinition& field, std::uint32_t byteOffset,
                                                        std::uint16_t index);
/// Reads an item of the older archive form, whose kind word comes first.
Status loadItemOfKind(CSArchive& archive, const StateReadContext& context, std::unique_ptr<DSStateItem>& item);

} // namespace zentyr
