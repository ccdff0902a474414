// The one object through which a report compiles and evaluates formulas, and through which the formula engine asks
// for everything that only the report knows.
//
// Each report document owns one, of a subclass that overrides the host operations. This class keeps the engine's own
// state for the report and gives every host operation a harmless default (nothing found, "Not implemented."), so that
// formulas without fields also run on a bare interface. Call `initialise` before anything else. One thread only.
#pragma once

#include "fields/FieldPlaceHint.h"
#include "fields/SpecialVarType.h"
#include "fields/SummaryOperation.h"
#include "fields/ValueType.h"
#include "fields/values/DSFieldDataValue.h"
#include "formula/RangeBounds.h"
#include "support/dates/Dates.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zentyr {

class DSRecordWindow;
class FLCompileDriver;
class FLEvaluator;
class FLFormulaVariableManager;
class FLFormulaVariableValues;
class FLUserFunctionLibraries;
class RDAreaPair;
class RDFieldDefinition;
class RDFormulaFieldDefinitionBase;
class RDReportAlert;

/// Which record a field is read from.
enum class RecordPosition { previous, current, next };

/// The summary that a call such as Sum ({amount}, {region}) denotes.
struct SummaryRequest
{
    RDAreaPair* group = nullptr;
    RDFieldDefinition* field = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    RDFieldDefinition* secondField = nullptr; ///< of a correlation, a covariance or a weighted average
    std::uint16_t parameter = 0;              ///< the P of a percentile, the N of an Nth value
    bool isPercentage = false;
    RDAreaPair* totalGroup = nullptr; ///< of a percentage: the group whose total is 100
};

class FLFormulaInterface : public CSObject
{
    DECLARE_PERSISTENT_CLASS(FLFormulaInterface, CSObject)

    using FieldValue = FieldValueRef;

    FLFormulaInterface();
    FLFormulaInterface(const FLFormulaInterface&) = delete;
    FLFormulaInterface& operator=(const FLFormulaInterface&) = delete;
    ~FLFormulaInterface() override;

    // The engine

    /// Loads the user function libraries, and marks every formula as not compiled.
    /// `libraryArgument` goes to the library manager. When that cannot be loaded its status is returned, and the
    /// interface works without library functions.
    Status initialise(std::uint16_t libraryArgument = 0);

    FLFormulaVariableManager& variables() { return *m_variables; }
    FLUserFunctionLibraries& userFunctionLibraries() { return *m_userFunctionLibraries; }
    FLCompileDriver& compileDriver() { return *m_compileDriver; }
    FLEvaluator& evaluator() { return *m_evaluator; }

    /// Fixes the "now" of all formulas. invalidDay and invalidTime stand for the clock's reading at this call.
    void setPrintDateAndTime(DayNumber date, SecondOfDay time);
    /// An interface whose print date and time were never set fixes them when they are first read.
    DayNumber getPrintDate();
    SecondOfDay getPrintTime();

    /// Loads the archive form of older report files.
    Status serialize(CSArchive& archive) override;
    /// The definitions of the global and shared variables. Reading them initialises the interface.
    Status writeVariables(CSRecordStream& stream) const;
    Status readVariables(CSRecordStream& stream);

    // Host operations: the main report and the run

    /// Both null unless this is a subreport.
    virtual FLFormulaVariableManager* getMainReportVariables() { return nullptr; }
    virtual FLUserFunctionLibraries* getMainReportUserFunctionLibraries() { return nullptr; }
    /// The values of the variables in the current evaluation context.
    virtual FLFormulaVariableValues* getVariableManager() { return nullptr; }
    /// The job under which user function libraries keep their state.
    virtual std::uint32_t getUserFunctionJob() { return 0; }
    virtual bool isCaseSensitiveComparison() { return false; }

    // Host operations: the definition. Fields are handed out without a use; the caller takes its own.

    /// Calls `visit` with at least every formula and custom function of the report.
    virtual void forEachField(const std::function<void(RDFieldDefinition&)>& /*visit*/) {}
    /// `name` begins with the prefix of its kind ("@", "!", "?", "#", "%"), or is that of a database field. An unknown
    /// name gives Status::ok and null.
    virtual Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field);
    /// Ignores case.
    virtual RDReportAlert* findAlert(std::wstring_view /*name*/) { return nullptr; }
    virtual Status findOrCreateSummaryField(const SummaryRequest& request, RDFieldDefinition*& field);
    virtual Status findOrCreateSpecialField(SpecialVarType type, RDFieldDefinition*& field);
    virtual Status findOrCreateGroupNameField(RDAreaPair& group, RDFieldDefinition*& field);
    /// Status::ok for a name that a new custom function may take; otherwise one of CustomFunctionError.
    virtual Status validateCustomFunctionName(std::wstring_view name);

    // Host operations: groups

    /// The report header and footer, which stand for the group of all records.
    virtual RDAreaPair* getReportAreaPair() { return nullptr; }
    /// The group on `field` that breaks as `condition` says; 0 is the condition of a call that names none.
    virtual RDAreaPair* findGroupAreaPair(RDFieldDefinition& /*field*/, std::int32_t /*condition*/) { return nullptr; }
    /// The code of a condition such as "monthly" or "every Yes", for a date, time, date-time or boolean field.
    virtual std::optional<std::int32_t> findGroupCondition(ValueType /*fieldType*/, std::wstring_view /*text*/)
    {
        return std::nullopt;
    }
    /// 0 for the whole report, and higher for each group within.
    virtual Status getGroupLevel(RDAreaPair& group, std::uint16_t& level);
    /// Whether an alert's formula may use `field` together with the fields that it has named so far.
    virtual bool isFieldConstantOverGroupOf(RDFieldDefinition& /*field*/,
                                            const std::vector<RDFieldDefinition*>& /*earlierFields*/)
    {
        return false;
    }
    /// Whether `formula`, the condition or the message of an alert, may use `field` beside the alert's other formula.
    virtual bool isGroupLevelUsableBy(RDFieldDefinition& /*field*/, RDFormulaFieldDefinitionBase& /*formula*/)
    {
        return false;
    }

    // Host operations: records. `foldsRunValues` is set while a formula is recompiled for a run of the report.

    /// Lends the host the records that the operations below read, and gives those that it had. Either may be null.
    virtual DSRecordWindow* exchangeEvaluationContext(DSRecordWindow* /*context*/) { return nullptr; }
    /// Whether the current values of parameters may be built into code.
    virtual bool hasEvaluationContext(bool /*foldsRunValues*/) { return false; }
    /// Whether the values of fields that are known before records are read may be built into code.
    virtual bool isRecordContext(bool /*foldsRunValues*/) { return false; }
    /// `value` is null when there is no evaluation context.
    virtual Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValue& value);
    /// The same, for code that reads the field at every record: `hint` is the code's own for this reference to it.
    virtual Status getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field, FieldValue& value,
                                         FieldPlaceHint& /*hint*/)
    {
        return getFieldValueAt(position, field, value);
    }
    /// The bytes of a value of a fixed size that the record holds plainly, for code that reads the field at every
    /// record, good until the hint reads again; they need not lie on their type's boundary. False where the value is
    /// to be had from getFieldValueAtHinted, which answers the same.
    virtual bool readFixedFieldValueAt(RecordPosition /*position*/, RDFieldDefinition& /*field*/,
                                       FieldPlaceHint& /*hint*/, const void*& /*bytes*/)
    {
        return false;
    }
    /// For code that only asks whether the field is null at every record: whether the record holds a value of the
    /// field that getFieldValueAtHinted would answer from its blocks as they are, with nothing to fetch or convert,
    /// and which is therefore not null. False where getFieldValueAtHinted is to answer.
    virtual bool holdsFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint& hint)
    {
        const void* bytes = nullptr;
        return readFixedFieldValueAt(position, field, hint, bytes);
    }
    /// For a parameter with several values or with ranges: two values and one entry of `bounds` for each range.
    virtual Status getFieldValuesAt(RecordPosition position, RDFieldDefinition& field, std::vector<FieldValue>& values,
                                    std::vector<RangeBounds>& bounds);
    virtual bool isInRepeatedGroupHeader() { return false; }
    virtual bool isOnFirstRecord() { return false; }
    virtual bool isOnLastRecord() { return false; }
    virtual Status getDrillDownGroupLevel(std::uint16_t& level);
    /// Gives the host's message loop a turn where one is due, and answers whether the run that the evaluation serves
    /// is being cancelled. A loop asks it now and then as it goes round, so that however many rounds the formula
    /// allows, cancelling stops it.
    virtual bool pollForCancel() { return false; }

    // Host operations: grids and the business calendar

    /// The type of the row or column group of that name in the grid that holds `formattedObject`; none when the grid
    /// has no such group, and a string when there is no grid to ask.
    virtual std::optional<ValueType> findGridGroupValueType(CSObject* /*formattedObject*/, std::wstring_view /*name*/)
    {
        return ValueType::string;
    }
    /// The value that the named row or column group has at the cell of `grid` that is being formatted.
    virtual FieldValue getGridValue(CSObject* /*grid*/, std::wstring_view /*name*/) { return nullptr; }
    /// The same for the group whose heading `groupName` is.
    virtual FieldValue getGridValue(CSObject* /*grid*/, RDFieldDefinition& /*groupName*/) { return nullptr; }
    /// A report has no business calendar of its own and keeps these answers; the bursting indexes of its saved records
    /// answer the record engine alone, which asks them of the data source.
    virtual bool hasBusinessCalendar() { return false; }
    /// The first `count` business days from `from` on; fewer where the calendar ends.
    virtual Status addBusinessDays(DayNumber from, std::int32_t count, std::vector<DayNumber>& days);
    virtual Status isBusinessDay(DayNumber day, bool& answer);

private:
    // The evaluator goes before the variables that its stack may name.
    std::unique_ptr<FLUserFunctionLibraries> m_userFunctionLibraries;
    std::unique_ptr<FLFormulaVariableManager> m_variables;
    std::unique_ptr<FLEvaluator> m_evaluator;
    std::unique_ptr<FLCompileDriver> m_compileDriver;
    DayNumber m_printDate = invalidDay;
    SecondOfDay m_printTime = invalidTime;
};

} // namespace zentyr
