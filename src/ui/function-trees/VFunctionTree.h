// The function tree of a formula editor: the built-in functions of the formula's syntax from the one catalogue that
// the compiler's words back (FunctionCatalogues.h), then, as the editing context asks, the formatting functions and
// the constants of the property being formatted, the alert functions with the report's alert names, the functions of
// the user function libraries and the report's custom functions in their category folders.
//
// A custom function's editor (custom-function mode) offers no functions that need a report's state: no evaluation
// time, summaries, print state, document properties or random numbers, and no alerts or user libraries.
//
//     VFunctionTree functions(false);
//     functions.setFieldManager(&fields);
//     functions.setFormattingContext(FormatPropertyId::fontColor, true, nullptr, GridNameMode::all, 0);
//     functions.setSyntax(FormulaSyntax::zentyrScript);
//     RETURN_IF_ERROR(functions.showIn(&tree, false));
#pragma once

#include "formula/FormulaKind.h"
#include "ui/function-trees/VFormulaEditorTree.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zentyr {
class RDCustomFunctionFieldDefinition;
class RDFieldManagerInterface;
class RDGridObjectDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// Which names of a grid's rows and columns GridRowColumnValue is offered with.
enum class GridNameMode : std::int32_t {
    all = 0,     ///< every row and every column
    rows = 1,    ///< the rows up to the limit
    columns = 2, ///< the columns up to the limit
};

class VFunctionTree : public VFormulaEditorTree
{
public:
    explicit VFunctionTree(bool customFunctionMode) : m_customFunctionMode(customFunctionMode) {}

    /// `formattingKind` is the formatted property's word (0 for a formula that formats nothing), which chooses the
    /// constants offered.
    void setFormattingContext(std::uint32_t formattingKind, bool currentFieldValue, RDGridObjectDefinition* grid,
                              GridNameMode gridMode, std::uint16_t gridLimit);
    void setFieldManager(RDFieldManagerInterface* fields) { m_fields = fields; }
    /// Collecting again is due when the syntax changes.
    void setSyntax(FormulaSyntax syntax);
    FormulaSyntax syntax() const { return m_syntax; }

protected:
    Status setImage(CSTreeCtrl& tree) override;
    Status collectItems() override;
    /// Also sorts the custom functions and the alert names when the rest keeps the catalogue's order.
    Status fillTree(CSTreeCtrl& tree, bool sort) override;

private:
    Status addCatalogueRows(Catalogue catalogue, std::size_t first);
    Status addFormattingFunctions();
    Status addGridNames();
    Status addFontNames(std::uint16_t level);
    Status addAlertFunctions();
    Status addUserLibraryFunctions();
    Status addCustomFunctions();

    bool m_customFunctionMode;
    std::uint32_t m_formattingKind = 0;
    bool m_currentFieldValue = false;
    RDGridObjectDefinition* m_grid = nullptr;
    GridNameMode m_gridMode = GridNameMode::all;
    std::uint16_t m_gridLimit = 0;
    FormulaSyntax m_syntax = FormulaSyntax::zentyrScript;
    RDFieldManagerInterface* m_fields = nullptr;
};

/// The report's custom functions, by category path and then by name, both ignoring case.
std::vector<RDCustomFunctionFieldDefinition*> getSortedCustomFunctions(const RDFieldManagerInterface& fields);
/// The first of them named exactly so; null for none.
RDCustomFunctionFieldDefinition* findSortedCustomFunction(std::span<RDCustomFunctionFieldDefinition* const> sorted,
                                                          std::wstring_view name);
/// The names of the date ranges, in the catalogue's order.
std::vector<std::wstring> getDateRangeNames();

} // namespace zentyr::ui
