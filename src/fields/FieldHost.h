// What the field manager needs of its report. The report definition implements it.
//
// While the manager is being destroyed it asks for nothing but the formula interface.
#pragma once

#include "fields/FieldKind.h"
#include "fields/values/TypedValue.h"
#include "formula/FormulaKind.h"
#include "support/dates/Dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class FieldDatabase;
class FLFormulaInterface;
class ObjectDocument;
class RDAreaPair;
class RDFieldDefinition;
class RDFormulaFieldDefinition;
class RDReportDefinition;
class RDSection;

/// The hints with which the document's views hear of fields.
enum class FieldHint : std::int32_t {
    databaseParametersAdded = 1015,
    databaseParameterRemoved = 1016,
    fieldFirstUsed = 1067,
    fieldLastUsed = 1068,
};

/// An area pair, as the place of summaries.
struct SummaryScope
{
    RDAreaPair* areaPair = nullptr;
    std::wstring name = {};
    /// 0 for the report's pair, 1 for the outermost group's, and so on; 0xFFFF for any other pair.
    std::uint16_t groupNumber = 0xFFFF;
};

/// A database field that now stands for a column of another name.
struct ColumnRename
{
    std::wstring oldQualifiedName;
    std::wstring newQualifiedName;
    std::wstring oldName;
    std::wstring newName;
};

class FieldHost
{
public:
    // Each of these may be null.
    virtual RDReportDefinition* asReportDefinition() = 0;
    virtual ObjectDocument* getDocument() const = 0;
    virtual FieldDatabase* getFieldDatabase() const = 0;
    virtual FLFormulaInterface* getFormulaInterface() const = 0;
    /// One of the report's three selection and two search formulas.
    virtual RDFormulaFieldDefinition* getSpecialFormula(FormulaKind kind) const = 0;

    /// While this holds, formulas neither compile nor remove themselves.
    virtual bool isInStructureChange() const = 0;
    virtual StringComparison getStringComparison() const = 0;
    /// The document's; each is invalid unless it has been fixed.
    virtual void getPrintDateAndTime(DayNumber& date, SecondOfDay& time) const = 0;
    virtual bool hasOlapGrids() const = 0;

    /// In the report's order.
    virtual std::vector<SummaryScope> getSummaryScopes() const = 0;
    virtual SummaryScope getSummaryScopeOf(const RDSection& section) const = 0;

    /// Updates the views. The hints about parameters come without a field, and mark the document as modified too.
    virtual void onFieldHint(FieldHint hint, RDFieldDefinition* field) = 0;

    // The formulas of the manager have been seen to; the report renames or removes what it holds itself.

    /// With FieldKind::database the names are those of a table.
    virtual void onFieldRenamed(std::wstring_view oldName, std::wstring_view newName, FieldKind kind) = 0;
    virtual void onColumnRenamed(const ColumnRename& rename) = 0;
    virtual void removeFieldFromObjects(RDFieldDefinition& field) = 0;

    /// Whether the main document has objects whose deletion is deferred.
    virtual bool hasDeferredObjects() const = 0;
    /// Resets the main document's data sources, and refreshes those objects.
    virtual Status refreshDeferredObjects() = 0;

protected:
    ~FieldHost() = default;
};

} // namespace zentyr
