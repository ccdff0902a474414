// The values that the formula variables have in one data source, or a snapshot of them. Held in a RefPtr.
//
// A snapshot shares its values with the table that it was taken from until either of them writes, so taking one for
// each page is cheap. A table forgets everything when a variable that it holds is destroyed.
#pragma once

#include "formula/runtime/FLValue.h"
#include "formula/userfunctions/FLUserLibraryState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "support/objects/RefPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zentyr {

class FLFormulaVariableValues;

/// What a table is for. Saved data stores the code.
enum class VariableValuesKind : std::int32_t {
    live = 0,         ///< as a snapshot: every variable that is not local
    afterReading = 1, ///< the variables of formulas that are evaluated before or while records are read
    printing = 2,     ///< the variables of formulas that are evaluated while records are printed
    sharedOnly = 3,
};

/// The data source that a live table belongs to.
class FLVariableValuesOwner
{
public:
    /// The table of the enclosing report, which keeps the shared variables; null for a main report.
    virtual FLFormulaVariableValues* getEnclosingValues() const = 0;

protected:
    ~FLVariableValuesOwner() = default;
};

/// One variable's value. A `value` of type `none` has never been assigned, and reads as the type's default.
struct FLFormulaVariableValue
{
    FLFormulaVariable* variable = nullptr;
    FLValue value;
};

class FLFormulaVariableValues final : public CSObject, public RefCounted
{
    DECLARE_CLASS(FLFormulaVariableValues, CSObject)

public:
    using VariableList = std::vector<FLFormulaVariable*>;

    explicit FLFormulaVariableValues(VariableValuesKind kind = VariableValuesKind::live) : m_kind(kind) {}
    FLFormulaVariableValues(const FLFormulaVariableValues&) = delete;
    FLFormulaVariableValues& operator=(const FLFormulaVariableValues&) = delete;
    ~FLFormulaVariableValues() override { clear(); }

    /// A snapshot of the listed variables, or without a list of those that `kind` selects.
    static RefPtr<FLFormulaVariableValues> create(const FLFormulaVariableValues& source, VariableValuesKind kind,
                                                  const VariableList* variables = nullptr);
    /// The same for the variables that `kind` selects, giving `earlier` again where it is an empty snapshot of that
    /// kind of the same owner's values, and this table would give nothing to a new one: a page takes a snapshot for
    /// every record, and most tables hold no variable that printing uses.
    static RefPtr<FLFormulaVariableValues> createOrReuse(const FLFormulaVariableValues& source, VariableValuesKind kind,
                                                         const RefPtr<FLFormulaVariableValues>& earlier);
    /// Puts back what the snapshot holds. Without one, everything starts afresh.
    void restoreFrom(const FLFormulaVariableValues* snapshot);
    /// Gives the table the values that this one holds, keeping those of the variables that this one lacks.
    void mergeInto(FLFormulaVariableValues& target) const;

    VariableValuesKind kind() const { return m_kind; }
    /// The owner must outlive the table and its snapshots, or be taken away again.
    void setOwner(const FLVariableValuesOwner* owner) { m_owner = owner; }
    FLUserLibraryStates& libraryStates() { return m_libraryStates; }
    const FLUserLibraryStates& libraryStates() const { return m_libraryStates; }

    // A shared variable is looked for in the table of the outermost report.

    /// Null when the variable has not been touched.
    const FLValue* findValue(const FLFormulaVariable& variable) const;
    const FLValue& getValue(FLFormulaVariable& variable);
    /// The value, no longer shared with any snapshot.
    FLValue& getValueForWriting(FLFormulaVariable& variable);
    /// Makes the variable unassigned, but keeps its memory for the next assignment.
    void resetValue(FLFormulaVariable& variable);
    void removeValue(FLFormulaVariable& variable);
    /// Forgets the variables, though not the library states.
    void clear();

    std::size_t size() const { return m_holders.size(); }
    /// Whether the table holds anything, and every listed variable.
    bool hasValuesFor(const VariableList* variables) const;
    /// The same kind, and the same values of the same variables.
    bool isEqual(const CSObject& other) const override;

    /// Local variables are left out.
    Status writeRecords(CSRecordStream& stream) const override;
    /// `mustRecompute` is set when older data cannot be matched to the report's variables.
    Status readRecords(CSRecordStream& stream, const FLFormulaVariableManager& definitions, bool& mustRecompute);
    /// The form of older files.
    Status readArchive(CSArchive& archive, const FLFormulaVariableManager& definitions);

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    using Holder = std::shared_ptr<FLFormulaVariableValue>;

    FLFormulaVariableValues* enclosingValues() const { return m_owner ? m_owner->getEnclosingValues() : nullptr; }
    /// Whether a snapshot of this kind, without a list, would hold nothing.
    bool givesNothingTo(VariableValuesKind kind) const;
    /// The table that keeps the variable when that is not this one.
    FLFormulaVariableValues* outerTableFor(const FLFormulaVariable& variable) const;
    const Holder* findHolder(const FLFormulaVariable& variable) const;
    const Holder* findOwnHolder(const FLFormulaVariable& variable) const;
    Holder& holderOf(FLFormulaVariable& variable);
    /// Adds the holder, or puts it in the place of its variable's present one.
    Holder& put(Holder holder);
    template <typename Predicate>
    void removeIf(Predicate unwanted);

    VariableValuesKind m_kind;
    const FLVariableValuesOwner* m_owner = nullptr;
    std::vector<Holder> m_holders; ///< in the order in which they are stored
    std::unordered_map<const FLFormulaVariable*, std::size_t> m_positions;
    FLUserLibraryStates m_libraryStates;
};

} // namespace zentyr
