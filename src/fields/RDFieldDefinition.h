// The base of everything that a report can show, sort on, group on, total or compute.
//
// A field is made and owned by its report's field manager. Everything else keeps it through the handles of FieldUse.h
// and FieldRef.h, whose counts say whether it is part of the report. Some kinds remove themselves when their last
// count goes, so any release, and any notice, may destroy a field.
#pragma once

#include "fields/EvaluationTime.h"
#include "fields/FormatOptionSet.h"
#include "fields/FieldRef.h"
#include "fields/StoredFieldRef.h"
#include "fields/ValueType.h"
#include "fields/values/TypedValue.h"
#include "support/com/CSObjectWithProxy.h"

#include <span>
#include <string>
#include <string_view>

namespace zentyr {

class FieldCollector;
class RDFieldManager;
class RDReportDefinition;

/// What fields tell their dependents, beside the notices of Notice.h.
namespace FieldNotice {
constexpr Notice lengthChanged{5};          ///< The data is the old length.
constexpr Notice evaluationTimeChanged{14}; ///< The data is the old EvaluationTime.
constexpr Notice columnRenamed{16};
constexpr Notice parameterOptionsChanged{1065};
/// Something that the field is computed from changed while the report's structure is being changed.
constexpr Notice sourcesChanged = Notice::formulaRegenerated;
} // namespace FieldNotice

/// The versions of the fields' records in report files, in encapsulated pages and in the archives of older reports.
inline constexpr std::uint16_t fieldRecordVersion = 0x0700;
inline constexpr std::uint16_t fieldExportVersion = 0x0550;
inline constexpr std::uint16_t fieldLegacyVersion = 0x0500;

/// The group of format options that a formatting formula of a property belongs to.
enum class FormatFormulaValueKind : std::int32_t {
    objectOptions = 0,
    sectionOptions = 1, ///< those of sections and areas
};

class RDFieldDefinition : public CSObjectWithProxy
{
    DECLARE_PERSISTENT_CLASS(RDFieldDefinition, CSObjectWithProxy)

public:
    /// A string field of the greatest length.
    explicit RDFieldDefinition(FieldKind kind = FieldKind::none, RDFieldManager* owner = nullptr,
                               std::wstring name = {});
    RDFieldDefinition(const RDFieldDefinition&) = delete;
    RDFieldDefinition& operator=(const RDFieldDefinition&) = delete;
    ~RDFieldDefinition() override;

    // The report. Without an owner there is none of these.

    RDFieldManager* getOwner() const { return m_owner; }
    void setOwner(RDFieldManager* owner);
    RDReportDefinition* getReportDefinition() const;
    ObjectDocument* getDocument() const override;
    bool isInStructureChange() const;
    StringComparison getStringComparison() const;

    /// A small number that no other field of the owner has or ever had: tables that are read for each record are
    /// indexed by it. It is below RDFieldManager::getOrdinalLimit.
    std::uint32_t ordinal() const { return m_ordinal; }

    // Kind

    FieldKind getFieldKind() const { return m_kind; }
    bool isDatabaseField() const { return m_kind == FieldKind::database; }
    bool isFormulaField() const { return m_kind == FieldKind::formula; }
    bool isCustomFunctionField() const { return m_kind == FieldKind::customFunction; }
    bool isFormulaFieldBase() const { return isFormulaField() || isCustomFunctionField(); }
    bool isSummaryField() const { return m_kind == FieldKind::summary; }
    bool isRunningTotalField() const { return m_kind == FieldKind::runningTotal; }
    bool isSpecialVarField() const { return m_kind == FieldKind::specialVar; }
    bool isGroupNameField() const { return m_kind == FieldKind::groupName; }
    bool isParameterField() const { return m_kind == FieldKind::parameter; }
    bool isSQLExpressionField() const { return m_kind == FieldKind::sqlExpression; }
    bool isOlapDimensionField() const { return m_kind == FieldKind::olapDimension; }
    bool isOlapGenerationField() const { return m_kind == FieldKind::olapGeneration; }
    bool isOlapGridSummaryField() const { return m_kind == FieldKind::olapGridSummary; }

    // Value

    virtual ValueType getValueType() const { return m_valueType; }
    /// The type of the values that the field hands out, which their bytes have. It is the field's own type, but a
    /// group's name is a text whatever the type of the field that the group is on: the name of a group in a
    /// specified order, its others or a name formula is no value of that type. The field's own type still chooses
    /// the part of a field format that makes the name.
    ValueType getDataValueType() const { return isGroupNameField() ? ValueType::string : getValueType(); }
    /// Of one value, in bytes.
    std::int32_t getLength() const { return m_length; }
    bool isNumericType() const { return zentyr::isNumericType(getValueType()); }
    bool isMemoType() const { return zentyr::isMemoType(getValueType()); }
    bool isBlobType() const { return zentyr::isBlobType(getValueType()); }
    bool isBlobOrGraphicType() const { return zentyr::isBlobOrGraphicType(getValueType()); }

    virtual bool allowsMultipleValues() const { return false; }
    virtual bool allowsDiscreteValues() const { return true; }
    virtual bool allowsRangeValues() const { return false; }

    /// A kind that is built on something else works out its name, type and length again.
    virtual Status refresh() { return Status::ok; }

    virtual EvaluationTime getEvaluationTime() const { return EvaluationTime::none; }
    bool isEvaluatedBeforeReadingRecords() const { return getEvaluationTime() == EvaluationTime::beforeReadingRecords; }
    bool isEvaluatedWhileReadingRecords() const { return getEvaluationTime() == EvaluationTime::whileReadingRecords; }
    bool isEvaluatedWhilePrintingRecords() const { return getEvaluationTime() == EvaluationTime::whilePrintingRecords; }
    bool isRecurringNumericField() const { return isEvaluatedWhileReadingRecords() && isNumericType(); }
    bool isSortableField() const { return isEvaluatedWhileReadingRecords() && !isMemoType() && !isBlobOrGraphicType(); }

    // Names. Those of a column Amount, and of a formula Total:

    /// "Amount", "Total".
    const std::wstring& getStoredName() const { return m_name; }
    /// Sends Notice::fieldNameChanged. Formula texts follow through RDFieldManager::renameFieldReferences.
    virtual void setName(std::wstring name);
    /// "Orders.Amount", "@Total". Cached while the owner says so.
    std::wstring getName() const;
    void forgetCachedName() { m_cachedName.clear(); }
    /// "Amount", "@Total".
    virtual std::wstring getFullName() const;
    /// "{Orders.Amount}", "{@Total}"; empty for a field without a name.
    virtual std::wstring getFormulaForm() const;
    /// getName, but a database field has its description as the options say, or beside its name with `forceBoth`.
    virtual std::wstring getDisplayName(bool forceBoth = false) const;
    virtual std::wstring getPlainDisplayName() const { return getDisplayName(); }
    virtual std::wstring getListName() const { return getFullName(); }
    virtual void getNameAndValueType(std::wstring& name, ValueType& type) const;
    /// Both empty but for a database field.
    virtual std::wstring getDescription() const { return {}; }
    virtual std::wstring getDescribedName(bool /*qualified*/, bool /*forceBoth*/) const { return {}; }

    /// The title of the field's column; by default its name without a prefix.
    virtual std::wstring getHeading() const;
    void setHeading(std::wstring heading);

    /// A flag that any caller may use for the length of one operation.
    bool isMarked() const { return m_isMarked; }
    void setMarked(bool marked) { m_isMarked = marked; }

    // Counts. Prefer the handles to these calls. Either decrement may destroy the field.

    std::uint32_t getUseCount() const { return m_useCount; }
    std::uint32_t getHoldCount() const { return m_holdCount; }
    bool isUsed() const { return m_useCount > 0; }
    bool isUsedOrHeld() const { return m_useCount > 0 || m_holdCount > 0; }
    void incrementUseCount();
    void decrementUseCount();
    void incrementHoldCount();
    void decrementHoldCount();

    /// Sends Notice::senderDestroyed, once. Whoever destroys a field calls this first, so that the dependents see it
    /// whole. From then on its counts have no effects.
    void announceRemoval();
    bool isBeingRemoved() const { return m_isBeingRemoved; }

    // What the field is computed from

    /// Adds to the collector the fields that this one names directly.
    virtual void collectReferencedFields(FieldCollector& /*collector*/) const {}
    /// Whether the field is one of these, or is a formula that uses one of them.
    virtual bool dependsOnAny(std::span<RDFieldDefinition* const> fields) const;
    virtual bool dependsOnSinglyUsedDatabaseField() const { return false; }
    /// Whether the value depends on how the report orders texts.
    virtual bool usesStringExtremeSummary() const { return false; }
    /// A formula that uses a running total.
    virtual bool hasRunningState() const { return false; }
    /// A formula that changes a variable while printing, so that it must run even where nobody needs its value.
    virtual bool hasPrintTimeSideEffects() const { return false; }
    virtual bool assignsSharedVariable() const { return false; }
    /// A placeholder that a report template puts where a real field will go.
    virtual bool isTemplateField() const { return false; }

    // Stored forms. Those of this class are the parts that every kind's form begins with.

    Status writeRecords(CSRecordStream& stream) const override;
    /// The field has its owner by now. References to other fields go to `pending` (see
    /// RDFieldManager::readPendingFieldRef), and come back through resolvePendingReferences.
    virtual Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending);
    /// `fields` is in the order of reading, and has null where the record said "no field".
    virtual Status resolvePendingReferences(std::span<RDFieldDefinition* const> /*fields*/) { return Status::ok; }
    /// The description in encapsulated pages. Each kind puts a record of its own around it.
    virtual Status writeExportRecord(CSRecordStream& stream) const;
    /// All that RDFieldManager::readFieldDefinition needs to find the field again, or to make it in another report.
    virtual Status store(CSArchive& archive) const;
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    /// A flag, and then the field's `store` if there is one.
    static Status writeOptionalField(CSArchive& archive, const RDFieldDefinition* field);
    /// Leaves the slot as it is when no field was stored.
    static Status readOptionalField(CSArchive& archive, FieldRef<>& slot, RDFieldManager& manager);

    /// Where a formatting formula of the property goes: to a section or area, or to an object.
    static FormatFormulaValueKind getFormatFormulaValueKind(FormatPropertyId property);

protected:
    /// What getName gives.
    virtual std::wstring buildFullName() const;
    virtual bool notifiesOwnerOfUse() const { return true; }

    // Called when a count leaves 0 or reaches it, as the last thing that the change of count does: so onLastUse and
    // onLastHold may destroy the field.
    virtual void onFirstUse() {}
    virtual void onLastUse() {}
    virtual void onFirstHold() {}
    virtual void onLastHold() {}

    // Neither sends a notice.
    void assignName(std::wstring name);
    void assignValueType(ValueType type, std::int32_t length);

    /// Sends Notice::valueTypeChanged and Notice::fieldNameChanged for a new type, then FieldNotice::lengthChanged for
    /// a new length.
    void notifyOfTypeAndLength(ValueType oldType, std::int32_t oldLength);

    /// Empty while the field has its default heading.
    const std::wstring& getOwnHeading() const { return m_heading; }

private:
    friend class FieldWatch;

    void assignStoredHeading(std::wstring heading);

    FieldKind m_kind;
    ValueType m_valueType = ValueType::string;
    std::int32_t m_length = maxStringBytes;
    std::uint32_t m_ordinal = 0;
    std::uint32_t m_useCount = 0;
    std::uint32_t m_holdCount = 0;
    RDFieldManager* m_owner = nullptr;
    std::wstring m_name;
    mutable std::wstring m_cachedName;
    std::wstring m_heading;
    FieldWatch* m_firstWatch = nullptr;
    bool m_isMarked = false;
    bool m_isBeingRemoved = false;
};

} // namespace zentyr
