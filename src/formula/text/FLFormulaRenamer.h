// Follows a renaming into the texts of formulas, and changes nothing else in them: not a comment, not a space, and not
// the same letters where they mean something else.
//
// Make a renamer while the object still has its old name, add the formulas, and call `renameAll`. The changed formulas
// are left to be compiled again. A formula that does not compile is passed over.
#pragma once

#include "fields/FieldUse.h"
#include "formula/syntax/FLParseNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class FLFormulaInterface;
class RDFormulaFieldDefinitionBase;

class FLFormulaRenamer
{
public:
    FLFormulaRenamer(const FLFormulaRenamer&) = delete;
    FLFormulaRenamer& operator=(const FLFormulaRenamer&) = delete;

    /// Takes a use of the formula for as long as the renamer lives, so that it compiles. A formula that nothing used
    /// before is held as well, until after that use: it stays in the report when the renamer lets go of it.
    void addFormula(RDFormulaFieldDefinitionBase& formula);
    void renameAll();

protected:
    FLFormulaRenamer(FLFormulaInterface& host, std::wstring oldName, std::wstring replacement);
    ~FLFormulaRenamer() = default;

    const std::wstring& oldName() const { return m_oldName; }

    /// Whether the compiled formula may name the object at all.
    virtual bool concerns(const RDFormulaFieldDefinitionBase& formula) const = 0;
    /// The text to replace, when this node of the formula names the object.
    virtual std::optional<SourceSpan> findName(const RDFormulaFieldDefinitionBase& formula,
                                               const FLParseNode& node) const = 0;
    /// For the objects that are named by a string, as the only argument of the functions from `first` to `last`.
    std::optional<SourceSpan> findQuotedName(const FLParseNode& node, FunctionId first, FunctionId last) const;

private:
    std::optional<std::wstring> renamedText(RDFormulaFieldDefinitionBase& formula) const;

    FLFormulaInterface& m_host;
    std::wstring m_oldName;
    std::wstring m_replacement;
    // Declared first so that they go last, after the uses.
    std::vector<FieldHold> m_holds;
    std::vector<FieldUse> m_formulas;
};

/// The function itself should be among the formulas: in DedudOvovoz its own text names it.
class FLCustomFunctionRenamer final : public FLFormulaRenamer
{
public:
    FLCustomFunctionRenamer(FLFormulaInterface& host, RDFormulaFieldDefinitionBase& function, std::wstring newName);

private:
    bool concerns(const RDFormulaFieldDefinitionBase& formula) const override;
    std::optional<SourceSpan> findName(const RDFormulaFieldDefinitionBase& formula,
                                       const FLParseNode& node) const override;

    FieldUse m_function;
};

class FLAlertRenamer final : public FLFormulaRenamer
{
public:
    FLAlertRenamer(FLFormulaInterface& host, const RDReportAlert& alert, std::wstring oldName, std::wstring newName);

private:
    bool concerns(const RDFormulaFieldDefinitionBase& formula) const override;
    std::optional<SourceSpan> findName(const RDFormulaFieldDefinitionBase& formula,
                                       const FLParseNode& node) const override;

    const RDReportAlert& m_alert;
};

/// For the name of a grid's row or column.
class FLGridValueRenamer final : public FLFormulaRenamer
{
public:
    FLGridValueRenamer(FLFormulaInterface& host, std::wstring oldName, std::wstring newName);

private:
    bool concerns(const RDFormulaFieldDefinitionBase& formula) const override;
    std::optional<SourceSpan> findName(const RDFormulaFieldDefinitionBase& formula,
                                       const FLParseNode& node) const override;
};

} // namespace zentyr
