// "Edit Formula" for a formatting formula of a report object, a section or an area, replaced as a whole by another
// formula or removed. The command keeps the formula before and after as archive forms, never the formula itself: each
// run reads a fresh formula from its form and gives it to the owner, which it finds again by its place in the report.
//
//     auto command = std::make_unique<RDObjectFormattingFormulaCommand>(document, &formula,
//                                                                       FormatPropertyId::objectVisibility, object);
//     history.doCommand(std::move(command)); // the object's old formula comes back on undo
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "formula/FormatPropertyId.h"

#include <cstdint>
#include <optional>

namespace zentyr {

class RDArea;
class RDFormulaFieldDefinition;
class RDReportObject;
class RDSection;

class RDFormattingFormulaCommand : public ReportCommand
{
    DECLARE_CLASS(RDFormattingFormulaCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }
    Status execute() override { return put(m_after, m_before); }
    Status undo() override { return put(m_before, m_after); }

protected:
    RDFormattingFormulaCommand(RDReportDocument& document, FormatPropertyId formulaId);

    /// Keeps both forms; null stands for no formula.
    void keep(const RDFormulaFieldDefinition* newFormula, const RDFormulaFieldDefinition* oldFormula);
    FormatPropertyId getFormulaId() const { return m_formulaId; }

    /// Puts the formula, or none, into its owner under the formula's property.
    virtual void applyFormula(RDFormulaFieldDefinition* formula) = 0;
    /// Ties a formula that was just read to its owner.
    virtual void attachFormula(RDFormulaFieldDefinition*) {}
    /// The formula that the owner has now; null when it has none.
    virtual RDFormulaFieldDefinition* currentFormula() const = 0;

private:
    /// One of the two states: the archive form of its formula, and the place among the formulas that the formula had
    /// when it was last taken out, which the saved references to formulas count.
    struct State
    {
        GlobalSnapshot form;
        std::optional<std::uint16_t> indexInKind;
    };

    /// Puts the formula of `incoming` into the owner, in place of that of `outgoing`.
    Status put(State& incoming, State& outgoing);

    State m_before;
    State m_after;
    FormatPropertyId m_formulaId;
};

/// A formatting formula of a report object, also of one inside a grid.
class RDObjectFormattingFormulaCommand final : public RDFormattingFormulaCommand
{
    DECLARE_CLASS(RDObjectFormattingFormulaCommand, RDFormattingFormulaCommand)

public:
    RDObjectFormattingFormulaCommand(RDReportDocument& document, const RDFormulaFieldDefinition* newFormula,
                                     FormatPropertyId formulaId, const RDReportObject& object);

private:
    void applyFormula(RDFormulaFieldDefinition* formula) override;
    void attachFormula(RDFormulaFieldDefinition* formula) override;
    RDFormulaFieldDefinition* currentFormula() const override;

    RDObjectLocator m_locator;
};

/// A formatting formula of a section, or of an area: the page breaks and the page number reset (61, 62, 65 and 66)
/// given through the only section of an area belong to the area.
class RDSectionFormattingFormulaCommand final : public RDFormattingFormulaCommand
{
    DECLARE_CLASS(RDSectionFormattingFormulaCommand, RDFormattingFormulaCommand)

public:
    RDSectionFormattingFormulaCommand(RDReportDocument& document, const RDFormulaFieldDefinition* newFormula,
                                      FormatPropertyId formulaId, const RDSection& section);
    RDSectionFormattingFormulaCommand(RDReportDocument& document, const RDFormulaFieldDefinition* newFormula,
                                      FormatPropertyId formulaId, const RDArea& area);

private:
    void setArea(const RDArea& area);
    RDArea* findArea() const;
    void applyFormula(RDFormulaFieldDefinition* formula) override;
    RDFormulaFieldDefinition* currentFormula() const override;

    /// -1 for an area.
    std::int16_t m_sectionIndex = -1;
    /// -1 for a section.
    std::int16_t m_areaPairIndex = -1;
    bool m_areaHeader = false;
};

/// Whether a formula of the property set through the only section of an area belongs to the area.
bool isAreaFormattingProperty(FormatPropertyId property);

} // namespace zentyr
