/*
 * Replaces the text and syntax of a formula, and can put the old ones back. The constructor
 * records how to find the formula again: by direct reference, by name, or by the place of the
 * section, area or object that it formats. apply then resolves it through findFormula, sets the
 * text and compiles it, and restores the previous text if that fails. Formats of the field objects
 * that show the formula are kept before a forward change and given back when it is reversed.
 */
#include "designer/RDEditFormulaCommand.h"

#include "designer/DesignerMessages.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "records/manager/DataSourceManager.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Such properties are looked for on sections and areas, the others on report objects.
bool isSectionProperty(FormatPropertyId id)
{
    return RDFieldDefinition::getFormatFormulaValueKind(id) == FormatFormulaValueKind::sectionOptions;
}

/// The object itself, or the object inside it (a grid's), whose formula of the property is `formula`.
const RDReportObject* holderIn(const RDReportObject& object, FormatPropertyId id,
                               const RDFormulaFieldDefinitionBase& formula)
{
    if (object.getConditionFormula(id) == &formula)
        return &object;
    const RDReportObject* found = nullptr;
    if (const auto* grid = object.asGrid()) {
        grid->forEachContainedObject([&](const RDReportObject& inside) {
            // The visit goes on after a hit, so `found` is tested to keep the first one.
            if (!found && inside.getConditionFormula(id) == &formula)
                found = &inside;
        });
    }
    return found;
}

} // namespace

RDEditFormulaCommand::RDEditFormulaCommand(RDReportDocument& document, RDFormulaFieldDefinitionBase& formula,
                                           std::wstring text, FormulaSyntax syntax)
    : ReportCommand(document, DesignerText::editFormula),
      m_oldText(formula.getText()),
      m_newText(std::move(text)),
      m_oldSyntax(formula.getSyntax()),
      m_newSyntax(syntax),
      m_formulaName(formula.getStoredName())
{
    // Sorts the kinds by how the formula can be found later. Whatever is neither held by the
    // report, nor named, nor located by its owner is kept by reference, and then canUndo gives
    // false.
    switch (formula.getKind()) {
    case FormulaKind::recordSelection:
    case FormulaKind::groupSelection:
    case FormulaKind::recordSearch:
    case FormulaKind::groupSearch:
    case FormulaKind::viewTimeSelection:
        // The report holds these itself, as long as it lives.
        m_reportHeld = true;
        m_field.set(&formula);
        return;
    case FormulaKind::named:
    case FormulaKind::alertCondition:
    case FormulaKind::alertMessage: m_byName = true; return;
    case FormulaKind::runningTotalCondition:
    case FormulaKind::groupName: m_field.set(&formula); return;
    default: break;
    }
    if (formula.isCustomFunctionField()) {
        m_byName = true;
        return;
    }
    if (formula.getKind() == FormulaKind::formatting)
        locateOwner(formula);
    // No section, area or object was found to own the formula, or it is of another kind, so the
    // formula itself is all there is to hold on to.
    if (!m_inSection && !m_inArea && m_locator.section == RDObjectLocator::none)
        m_field.set(&formula);
}

bool RDEditFormulaCommand::canUndo() const
{
    // A bare reference does not count as a lasting way back to the formula, unless the report
    // holds that formula itself.
    return m_reportHeld || m_byName || !m_field;
}

void RDEditFormulaCommand::locateOwner(const RDFormulaFieldDefinitionBase& formula)
{
    m_formatting = true;
    // The stored name of a formatting formula names the property that it controls, so the name
    // leads to the property's id here and in findFormula.
    const FormatPropertyId id = findFormatPropertyIndex(m_formulaName);
    const RDReportDefinition& report = getReport();
    const auto& sections = report.sectionOrder();
    for (std::size_t position = 0; position < sections.size(); ++position) {
        const RDSection& section = *sections[position];
        // A section property cannot sit on an object, so the objects are skipped. Areas are tried
        // after the sections have been gone through.
        if (isSectionProperty(id)) {
            if (section.getConditionFormula(id) == &formula) {
                m_inSection = true;
                m_sectionIndex = static_cast<std::int16_t>(position);
                return;
            }
            continue;
        }
        for (const auto& object : section.objects()) {
            if (const RDReportObject* holder = holderIn(*object, id, formula)) {
                makeObjectLocator(*holder, m_locator);
                return;
            }
        }
    }
    if (!isSectionProperty(id))
        return;
    const auto& pairs = report.areaPairs();
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        for (const bool header : {true, false}) {
            const RDArea* area = pairs[pair]->getArea(header);
            if (area && area->getConditionFormula(id) == &formula) {
                m_inArea = true;
                m_areaHeader = header;
                m_areaPairIndex = static_cast<std::uint16_t>(pair);
                return;
            }
        }
    }
}

RDFormulaFieldDefinitionBase* RDEditFormulaCommand::findFormula() const
{
    // The direct reference comes first; the name and the place are used only when it is empty.
    if (m_field)
        return m_field.get();
    RDFieldManager& fields = *getReport().getFieldManager();
    if (m_byName) {
        // Formula fields and custom functions share the name route, so a formula field of that
        // name is preferred.
        if (RDFormulaFieldDefinition* formula = fields.findFormulaField(m_formulaName))
            return formula;
        return fields.findCustomFunction(m_formulaName);
    }
    if (!m_formatting)
        return nullptr;
    const RDReportDefinition& report = getReport();
    const FormatPropertyId id = findFormatPropertyIndex(m_formulaName);
    if (m_inArea) {
        const auto& pairs = report.areaPairs();
        // The report may have fewer area pairs by now than when the place was recorded.
        if (m_areaPairIndex >= pairs.size())
            return nullptr;
        const RDArea* area = pairs[m_areaPairIndex]->getArea(m_areaHeader);
        return area ? area->getConditionFormula(id) : nullptr;
    }
    if (m_inSection) {
        const RDSection* section =
            m_sectionIndex < 0 ? nullptr : getSectionAt(static_cast<std::size_t>(m_sectionIndex));
        return section ? section->getConditionFormula(id) : nullptr;
    }
    if (m_locator.section == RDObjectLocator::none)
        return nullptr;
    const RDReportObject* object = findObjectByLocator(m_locator);
    return object ? object->getConditionFormula(id) : nullptr;
}

// Sets the given text and syntax. `forward` marks the change itself, as against its reversal: it
// keeps the shown formats, while the reversal gives them back.
Status RDEditFormulaCommand::apply(const std::wstring& text, FormulaSyntax syntax, bool forward)
{
    RDFormulaFieldDefinitionBase* formula = findFormula();
    if (!formula)
        return reportError(Status::notSupported);
    // The saved records were chosen by the old selection.
    if (forward && formula->getKind() == FormulaKind::recordSelection)
        getReportDocument().savedData().manager().discardSavedRecords();
    RDReportDefinition& report = getReport();
    // The report has separate calls for the two classes. Whatever is not a custom function is cast
    // without a check, so a third class of formula would need its own branch.
    const auto setText = [&](const std::wstring& newText, FormulaSyntax newSyntax) {
        if (auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(formula))
            report.setCustomFunctionText(*function, newText, newSyntax);
        else
            report.setFormulaText(static_cast<RDFormulaFieldDefinition&>(*formula), newText, newSyntax);
    };
    // Copied from the formula as it is now, before setText overwrites it, so that a failure
    // restores exactly what was there.
    const std::wstring previousText = formula->getText();
    const FormulaSyntax previousSyntax = formula->getSyntax();
    if (forward)
        RETURN_IF_ERROR(keepShownFormats(*formula));
    setText(text, syntax);
    if (const Status status = formula->compile(); failed(status)) {
        // A text that does not compile leaves the formula as it was, since the history keeps no failed command.
        setText(previousText, previousSyntax);
        // The old text is compiled again to bring the formula back into use. That status is
        // dropped, because the caller needs the error of the new text.
        ignoreStatus(formula->compile());
        giveBackShownFormats(*formula);
        return status;
    }
    // Formats go back only after the old text has compiled.
    if (!forward)
        giveBackShownFormats(*formula);
    return Status::ok;
}

Status RDEditFormulaCommand::keepShownFormats(const RDFormulaFieldDefinitionBase& formula)
{
    // The command may run again after an undo, and locators left from the earlier run would no
    // longer match the formats kept now.
    m_shownLocators.clear();
    std::vector<RDFieldObject*> objects;
    for (const RDSection* section : getReport().sectionOrder()) {
        for (const auto& object : section->objects()) {
            auto* field = dynamic_cast<RDFieldObject*>(object.get());
            if (!field || !field->getFieldFormatOptions() || field->getFieldDefinition() != &formula)
                continue;
            // Locators and objects grow together, so the locator at index i belongs to the format
            // kept at index i.
            makeObjectLocator(*field, m_shownLocators.emplace_back());
            objects.push_back(field);
        }
    }
    return m_shownFormats.keep(*getReport().getFieldManager(), objects);
}

std::vector<RDFieldObject*> RDEditFormulaCommand::shownObjects(const RDFormulaFieldDefinitionBase& formula) const
{
    std::vector<RDFieldObject*> objects;
    for (const RDObjectLocator& locator : m_shownLocators) {
        auto* field = dynamic_cast<RDFieldObject*>(findObjectByLocator(locator));
        // An object that is gone, or that shows another field now, becomes null instead of being
        // left out. With three locators and the second one lost, the list is first, null, third,
        // and the third still meets its own format.
        objects.push_back(field && field->getFieldDefinition() == &formula ? field : nullptr);
    }
    return objects;
}

void RDEditFormulaCommand::giveBackShownFormats(const RDFormulaFieldDefinitionBase& formula)
{
    // A failure here does not undo the text change, nor does it hide the compile error that apply
    // is about to return.
    ignoreStatus(m_shownFormats.giveBack(*getReport().getFieldManager(), shownObjects(formula)));
}

} // namespace zentyr
