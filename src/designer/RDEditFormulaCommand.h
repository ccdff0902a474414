// Gives a formula a new text, as an undoable command named "Edit Formula". The command keeps the formula itself only
// when it cannot find it again: a named formula, an alert's formula or a custom function is found by its name, a
// formatting formula through the object, section or area that holds it, which may have been made again in between.
// A formula kept by pointer (that of a running total's condition, of a group's name, or a formatting formula whose
// owner is not in the report) makes the command one that cannot be undone.
//
//     auto edit = std::make_unique<RDEditFormulaCommand>(document, formula, L"{Orders.Amount} > 10");
//     document.doCommand(std::move(edit)); // undo puts the old text back
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/format/KeptFieldFormats.h"
#include "fields/FieldRef.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormatPropertyId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class RDEditFormulaCommand final : public ReportCommand
{
    DECLARE_CLASS(RDEditFormulaCommand, ReportCommand)

public:
    RDEditFormulaCommand(RDReportDocument& document, RDFormulaFieldDefinitionBase& formula, std::wstring text,
                         FormulaSyntax syntax = FormulaSyntax::zentyrScript);

    /// The formula as the command finds it now; null when it cannot.
    RDFormulaFieldDefinitionBase* getFormula() const { return findFormula(); }
    const std::wstring& getText() const { return m_newText; }

    /// False when the command keeps the formula by pointer.
    bool canUndo() const override;
    /// A text that does not compile is kept all the same, as the formula editor keeps it; its status is given. A
    /// formula that cannot be found gives Status::notSupported.
    Status execute() override { return apply(m_newText, m_newSyntax, true); }
    Status undo() override { return apply(m_oldText, m_oldSyntax, false); }

private:
    /// Where a formatting formula lies: on an object, a section or an area of the report.
    void locateOwner(const RDFormulaFieldDefinitionBase& formula);
    RDFormulaFieldDefinitionBase* findFormula() const;
    Status apply(const std::wstring& text, FormulaSyntax syntax, bool forward);
    /// The field objects that show the formula follow its value type; the undo gives them back their formats.
    Status keepShownFormats(const RDFormulaFieldDefinitionBase& formula);
    void giveBackShownFormats(const RDFormulaFieldDefinitionBase& formula);
    /// The objects that the kept formats are of, as the report holds them now; null for one that has gone.
    std::vector<RDFieldObject*> shownObjects(const RDFormulaFieldDefinitionBase& formula) const;

    std::wstring m_oldText;
    std::wstring m_newText;
    FormulaSyntax m_oldSyntax;
    FormulaSyntax m_newSyntax;
    std::wstring m_formulaName;
    bool m_reportHeld = false;
    bool m_byName = false;
    bool m_formatting = false;
    bool m_inSection = false;
    bool m_inArea = false;
    bool m_areaHeader = false;
    std::int16_t m_sectionIndex = -1;
    std::uint16_t m_areaPairIndex = 0;
    RDObjectLocator m_locator;
    std::vector<RDObjectLocator> m_shownLocators;
    /// As bytes, so that the formats' formulas are not saved with the report's while the command lives, and come back
    /// at their places among the report's formulas.
    KeptFieldFormats m_shownFormats;
    /// Only when nothing else finds the formula again.
    FieldRef<RDFormulaFieldDefinitionBase> m_field{nullptr, FieldCount::hold};
};

} // namespace zentyr
