/*
 * Adds, changes and deletes a report's alerts, and takes each of these back. Alerts are looked up
 * by name on every run, because an alert that was removed comes back as a new object. The undo of
 * an add and the delete share one removal step, which refuses while anything besides the report's
 * list and the data sources holds the alert. A modification runs one routine in both directions
 * with the old and new values swapped. Modify and delete also record the evaluation level and the
 * order of the list before they change anything, and their undo puts both back last.
 */
#include "designer/commands/formulas/AlertCommands.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/alerts/RDReportAlert.h"
#include "model/changes/FieldChanges.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

/// Whether an alert of the report has the formula for its condition or its message.
bool isHeldByAnAlert(const RDReportDefinition& report, const RDFormulaFieldDefinition& formula)
{
    // Compares the fields themselves, not their names, so a formula that merely has the name an
    // alert would use does not count as held. Null entries in the list are passed over.
    return std::ranges::any_of(report.alerts(), [&](const RefPtr<RDReportAlert>& alert) {
        return alert && (alert->getConditionFormula() == &formula || alert->getMessageFormula() == &formula);
    });
}

/// How many of the document's data sources keep the alert as one that fired, each holding a reference to it.
std::uint32_t countAlertUses(RDReportDocument& document, const RDReportAlert& alert)
{
    // A data source that cannot be fetched is not counted. That errs towards refusal: a lower
    // count leaves removeAlert fewer references to explain.
    DataSourceManager& manager = document.savedData().manager();
    std::uint32_t uses = 0;
    for (std::size_t index = 0; index < manager.getDataSourceCount(); ++index) {
        DSDataSourceBase* dataSource = nullptr;
        if (succeeded(manager.getDataSourceAt(dataSource, static_cast<std::uint16_t>(index))) && dataSource &&
            dataSource->isAlertTriggered(alert, false))
            ++uses;
    }
    return uses;
}

// No formula and a formula with an empty text give the same result here. The add command and the
// new values of a modification take both to mean that the alert has no such formula.
std::wstring textOf(const RDFormulaFieldDefinition* formula)
{
    return formula ? formula->getText() : std::wstring{};
}

FormulaSyntax syntaxOf(const RDFormulaFieldDefinition* formula)
{
    return formula ? formula->getSyntax() : FormulaSyntax{};
}

/// The report's alerts by name, in the order in which it checks them.
std::vector<std::wstring> alertOrder(const RDReportDefinition& report)
{
    // Names are kept rather than pointers, so that the order still applies after an alert has been
    // removed and made again as another object.
    std::vector<std::wstring> names;
    for (const RefPtr<RDReportAlert>& alert : report.alerts())
        names.push_back(alert->getName());
    return names;
}

/// A change of a formula sorts the alerts by level anew, and sorting cannot be undone: the order is put back as it
/// was.
void restoreAlertOrder(RDReportDefinition& report, const std::vector<std::wstring>& names)
{
    // Names that the report no longer has are skipped, and alerts without a recorded name follow
    // at the end in their present order. With the names A, B, C and a report that holds C, D, A,
    // the result is A, C, D.
    std::vector<RefPtr<RDReportAlert>> ordered;
    for (const std::wstring& name : names) {
        if (RDReportAlert* alert = report.findAlert(name))
            ordered.emplace_back(alert);
    }
    for (const RefPtr<RDReportAlert>& alert : report.alerts()) {
        if (std::ranges::find(ordered, alert) == ordered.end())
            ordered.push_back(alert);
    }
    // The whole list is emptied before it is filled again in the wanted order. The references in
    // "ordered" keep each alert alive in between, when the list may have held the only other one.
    for (const RefPtr<RDReportAlert>& alert : ordered)
        report.removeAlert(*alert);
    for (const RefPtr<RDReportAlert>& alert : ordered)
        report.addAlert(*alert);
}

} // namespace

// The shared steps

Status RDAlertCommand::removeAlert(const std::wstring& name)
{
    RDReportDefinition& report = getReport();
    RDReportAlert* alert = report.findAlert(name);
    if (!alert)
        return Status::memoryFull;
    // The saved data and the views are reached through the main document, while the alert is taken
    // from the command's own report and the modified mark goes to the command's own document.
    RDReportDocument& main = getReportDocument().getMainDocument();
    // With two data sources that kept the alert, three references are accounted for and the
    // removal goes ahead; a fourth belongs to something else and stops it. The alert is held by a
    // plain pointer here, so that this method adds no reference to the count.
    const std::uint32_t uses = countAlertUses(main, *alert);
    // The report's list holds one reference, and each data source that kept the alert another.
    if (alert->getRefCount() > uses + 1)
        return Status::userCancelled;
    // The views are told while the alert is still in the list, and only when some data source kept
    // it as fired.
    if (uses > 0) {
        RDAlertChangeData change(*alert);
        main.updateViews(ViewHint::alertsSorted, &change);
    }
    if (!report.removeAlert(*alert))
        return Status::memoryFull;
    getReportDocument().setModified();
    return Status::ok;
}

// Hands back a field of the right kind and name without setting a text or compiling it; callers
// that have a text do both afterwards. A field that is taken again carries its earlier text until
// then.
Status RDAlertCommand::makeFormula(const std::wstring& name, bool condition, RDFormulaFieldDefinition*& formula)
{
    const FormulaKind kind = condition ? FormulaKind::alertCondition : FormulaKind::alertMessage;
    const std::wstring formulaName = RDReportAlert::formulaNameFor(name, kind);
    RDFieldManager& fields = *getReport().getFieldManager();
    // One that an undone change let go of is taken again, so that what refers to it (a message to its condition)
    // finds it as before; never one that another alert holds, as one renamed by a script does under its old name.
    formula = fields.findFormulaField(formulaName);
    if (formula && formula->getKind() == kind && !isHeldByAnAlert(getReport(), *formula))
        return Status::ok;
    formula = &fields.addFormulaField(formulaName, {.kind = kind});
    return Status::ok;
}

// Add Alert

RDAddAlertCommand::RDAddAlertCommand(RDReportDocument& document, std::wstring name, std::wstring defaultMessage,
                                     bool enabled, const RDFormulaFieldDefinition* condition,
                                     const RDFormulaFieldDefinition* message)
    : RDAlertCommand(document, AlertCommandText::addAlert),
      m_name(std::move(name)),
      m_defaultMessage(std::move(defaultMessage)),
      m_enabled(enabled),
      m_conditionText(textOf(condition)),
      m_messageText(textOf(message)),
      m_conditionSyntax(syntaxOf(condition)),
      m_messageSyntax(syntaxOf(message))
{}

// Each run builds a new alert from the captured values. The alert joins the report only after its
// formulas are attached, so a failure on the way leaves the list as it was.
Status RDAddAlertCommand::execute()
{
    RDReportDefinition& report = getReport();
    RefPtr<RDReportAlert> alert = makeRef<RDReportAlert>(&report);
    if (!alert)
        return Status::memoryFull;
    alert->setName(m_name);
    alert->setDefaultMessage(m_defaultMessage);
    alert->setEnabled(m_enabled);
    alert->clearCurrentMessage();
    // An empty text leaves the alert without a condition instead of giving it an empty one. The
    // message below follows the same rule.
    if (!m_conditionText.empty()) {
        RDFormulaFieldDefinition* formula = nullptr;
        RETURN_IF_ERROR(makeFormula(m_name, true, formula));
        formula->setText(m_conditionText, m_conditionSyntax);
        // A text that does not compile is kept, as the formula editor keeps it, and reported when the report runs.
        (void)formula->compile();
        alert->setConditionFormula(formula);
    }
    if (!m_messageText.empty()) {
        RDFormulaFieldDefinition* formula = nullptr;
        RETURN_IF_ERROR(makeFormula(m_name, false, formula));
        formula->setText(m_messageText, m_messageSyntax);
        // The condition has to be attached before this step, as the link is read from the alert.
        // It is null for an alert without a condition.
        formula->setLinkedFormula(alert->getConditionFormula());
        (void)formula->compile();
        alert->setMessageFormula(formula);
    }
    // Comes after both formulas are attached and before the alert is added, so that it enters the
    // list with its level worked out.
    alert->computeEvaluationLevel();
    if (!report.addAlert(*alert))
        return Status::memoryFull;
    getReportDocument().setModified();
    return Status::ok;
}

// Modify Alert

RDModifyAlertCommand::RDModifyAlertCommand(RDReportDocument& document, const RDReportAlert& alert, std::wstring newName,
                                           std::wstring newDefaultMessage, bool newEnabled,
                                           const RDFormulaFieldDefinition* condition,
                                           const RDFormulaFieldDefinition* message)
    : RDAlertCommand(document, AlertCommandText::modifyAlert)
{
    m_old.name = alert.getName();
    m_old.defaultMessage = alert.getDefaultMessage();
    m_old.enabled = alert.isEnabled();
    m_new.name = std::move(newName);
    m_new.defaultMessage = std::move(newDefaultMessage);
    m_new.enabled = newEnabled;
    // A different field counts as a change even if its text is the same. For an unchanged formula
    // no text is captured, and apply must not write one.
    m_conditionChanged = condition != alert.getConditionFormula();
    if (m_conditionChanged) {
        m_old.conditionText = textOf(alert.getConditionFormula());
        m_old.conditionSyntax = syntaxOf(alert.getConditionFormula());
        m_new.conditionText = textOf(condition);
        m_new.conditionSyntax = syntaxOf(condition);
        // The old state goes by the field and the new one by the text. An old condition with an
        // empty text is therefore made again by undo, while a new condition with an empty text
        // means that the alert loses its condition.
        m_old.hasCondition = alert.getConditionFormula() != nullptr;
        m_new.hasCondition = !m_new.conditionText.empty();
    }
    m_messageChanged = message != alert.getMessageFormula();
    if (m_messageChanged) {
        m_old.messageText = textOf(alert.getMessageFormula());
        m_old.messageSyntax = syntaxOf(alert.getMessageFormula());
        m_new.messageText = textOf(message);
        m_new.messageSyntax = syntaxOf(message);
        m_old.hasMessage = alert.getMessageFormula() != nullptr;
        m_new.hasMessage = !m_new.messageText.empty();
    }
}

Status RDModifyAlertCommand::execute()
{
    // An empty m_orderAfter marks the first run, since a successful run leaves at least this
    // alert's name in it. The first run records the order that the change led to; later runs put
    // that order back. A run that fails in apply records nothing, so the next one counts as the
    // first again.
    const bool first = m_orderAfter.empty();
    if (first)
        m_orderBefore = alertOrder(getReport());
    // Has to be read before apply, which computes the level anew.
    if (const RDReportAlert* alert = getReport().findAlert(m_old.name))
        m_levelBefore = alert->getEvaluationLevel();
    RETURN_IF_ERROR(apply(m_old, m_new, true));
    if (first)
        m_orderAfter = alertOrder(getReport());
    else
        restoreAlertOrder(getReport(), m_orderAfter);
    return Status::ok;
}

Status RDModifyAlertCommand::undo()
{
    // The order of the steps matters: apply gives the alert its old name and a computed level,
    // then the saved level replaces that one, and last the list is sorted by the old names, which
    // exist again only by now.
    RETURN_IF_ERROR(apply(m_new, m_old, false));
    if (RDReportAlert* alert = getReport().findAlert(m_old.name))
        alert->setEvaluationLevel(m_levelBefore);
    restoreAlertOrder(getReport(), m_orderBefore);
    return Status::ok;
}

// Finds the alert under the name in "from" and gives it the values in "to". "forward" is false for
// undo, which also consults what the forward run noted about formulas it made or dropped.
Status RDModifyAlertCommand::apply(const Values& from, const Values& to, bool forward)
{
    RDReportDefinition& report = getReport();
    RDReportAlert* alert = report.findAlert(from.name);
    if (!alert)
        return Status::memoryFull;
    RDReportDocument& main = getReportDocument().getMainDocument();
    const bool renamed = to.name != from.name;
    // References are renamed while the alert still has its old name, and the views are told once
    // it has the new one.
    if (renamed) {
        RDAlertNameChange change(*alert, to.name);
        report.getFieldManager()->renameAlertReferences(to.name, *alert);
        alert->setName(to.name);
        main.updateViews(ViewHint::alertName, &change);
    }
    alert->setDefaultMessage(to.defaultMessage);
    alert->setEnabled(to.enabled);
    alert->clearCurrentMessage();

    // One row for the condition and one for the message, so that a single loop treats both. "made"
    // and "droppedAt" refer to members of the command, and what the loop writes there is kept for
    // the later undo.
    const struct
    {
        bool changed;
        bool condition;
        const std::wstring& text;
        FormulaSyntax syntax;
        bool has;
        bool& made;
        std::optional<std::uint16_t>& droppedAt;
    } formulas[] = {
        {m_conditionChanged, true, to.conditionText, to.conditionSyntax, to.hasCondition, m_madeFormula[0],
         m_droppedAt[0]},
        {m_messageChanged, false, to.messageText, to.messageSyntax, to.hasMessage, m_madeFormula[1], m_droppedAt[1]}};
    RDFieldManager& fields = *report.getFieldManager();
    for (const auto& each : formulas) {
        // A rename alone still visits both formulas, because their names derive from the alert's
        // name.
        if (!each.changed && !renamed)
            continue;
        const auto set = [&](RDFormulaFieldDefinition* formula) {
            each.condition ? alert->setConditionFormula(formula) : alert->setMessageFormula(formula);
        };
        // A formula that the change had to make, the alert did not have before it.
        if (!forward && each.made) {
            set(nullptr);
            continue;
        }
        // Every forward run decides this afresh, so a redo does not go by what an earlier run
        // noted.
        if (forward)
            each.made = false;
        RDFormulaFieldDefinition* formula = each.condition ? alert->getConditionFormula() : alert->getMessageFormula();
        if (each.changed && !each.has) {
            // The formula goes with its last use; the one that an undo makes again takes its place among the others.
            if (formula) {
                const auto& list = fields.fieldsOfKind(FieldKind::formula);
                // The position is read while the field is still in the list. The third formula of
                // the report gives 2, and undo hands that index to moveFieldInKind when it has to
                // make the formula again.
                each.droppedAt = static_cast<std::uint16_t>(std::ranges::find(list, formula) - list.begin());
            }
            set(nullptr);
            continue;
        }
        // Reached without a formula when the alert gains one, or when a rename meets an alert that
        // lacks one: the rename then makes it, under the new name.
        if (!formula) {
            RETURN_IF_ERROR(makeFormula(to.name, each.condition, formula));
            if (!forward && each.droppedAt)
                fields.moveFieldInKind(*formula, *each.droppedAt);
            set(formula);
            // Renaming an alert that has a condition but no message makes a message field and sets
            // this to true, and undo detaches it. A message added with a text leaves it false,
            // because undo then detaches the message on account of hasMessage being false in the
            // old values.
            each.made = forward && !(each.changed && !each.text.empty());
        } else if (renamed) {
            formula->setName(RDReportAlert::formulaNameFor(to.name, each.condition ? FormulaKind::alertCondition
                                                                                   : FormulaKind::alertMessage));
        }
        // The captured text of an unchanged formula is empty, so without this test a plain rename
        // would wipe the formula.
        if (each.changed) {
            formula->setText(each.text, each.syntax);
            (void)formula->compile();
        }
    }
    // Waits until both formulas are settled. On undo the caller replaces the result with the saved
    // level.
    alert->computeEvaluationLevel();
    getReportDocument().setModified();
    RDAlertChangeData change(*alert);
    main.updateViews(ViewHint::alertsSorted, &change);
    return Status::ok;
}

// Delete Alert

RDDeleteAlertCommand::RDDeleteAlertCommand(RDReportDocument& document, const RDReportAlert& alert)
    : RDAlertCommand(document, AlertCommandText::deleteAlert), m_name(alert.getName())
{
    Status stored = Status::ok;
    const bool saved =
        saveSnapshot([&](CSArchive& archive) { return stored = alert.saveToArchive(archive); }, m_snapshot);
    // A failure while the alert was written is passed on as it is; a snapshot that could not be
    // kept for another reason becomes memoryFull. prepare reports the result.
    m_status = failed(stored) ? stored : saved ? Status::ok : Status::memoryFull;
}

Status RDDeleteAlertCommand::execute()
{
    // Order, level and formulas are taken before the removal, since the alert cannot be asked
    // afterwards. Holding the formulas keeps them in the report when the alert lets go of them.
    m_order = alertOrder(getReport());
    if (const RDReportAlert* alert = getReport().findAlert(m_name)) {
        m_level = alert->getEvaluationLevel();
        m_condition.set(alert->getConditionFormula());
        m_message.set(alert->getMessageFormula());
    }
    const Status status = removeAlert(m_name);
    // A refused removal leaves the alert with its formulas, so the holds are given up at once.
    if (failed(status)) {
        m_condition.set(nullptr);
        m_message.set(nullptr);
    }
    return status;
}

Status RDDeleteAlertCommand::undo()
{
    RDReportDefinition& report = getReport();
    RefPtr<RDReportAlert> alert = makeRef<RDReportAlert>(&report);
    if (!alert)
        return Status::memoryFull;
    // The alert is built from the state stored when the command was made. Loading also makes
    // formulas of its own, which the held ones replace below.
    Status status = loadSnapshot(
        m_snapshot, [&](CSArchive& archive) { return alert->loadFromArchive(archive, *report.getFieldManager()); });
    if (succeeded(status)) {
        if (m_condition)
            alert->setConditionFormula(m_condition.get());
        if (m_message)
            alert->setMessageFormula(m_message.get());
        // The level is set from the saved value, not computed, and before the alert joins the
        // list.
        alert->setEvaluationLevel(m_level);
        if (!report.addAlert(*alert))
            status = Status::memoryFull;
    }
    if (succeeded(status))
        restoreAlertOrder(report, m_order);
    // The holds end whether or not the undo succeeded. After a success the alert has the formulas
    // itself, and another execute takes new holds.
    m_condition.set(nullptr);
    m_message.set(nullptr);
    getReportDocument().setModified();
    return status;
}

} // namespace zentyr
