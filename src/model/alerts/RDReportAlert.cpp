/*
 * Keeps an alert's name, messages and two optional formulas, and works out how often the alert is
 * to be evaluated. The level follows from the fields that the formulas use and from the number of
 * groups, so it is computed again when a formula's text is set here or the groups change, and the
 * definition's alerts are then sorted. The definition is a plain pointer that may be null, which
 * the methods that need it check first. Records refer to formulas by index, while archives go
 * through the optional-field functions of RDFieldDefinition.
 */
#include "model/alerts/RDReportAlert.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/changes/FieldChanges.h"
#include "model/definition/FieldLevels.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType alertRecord{.tag = 336, .version = 0x0701, .width = LengthWidth::word};

using FormulaSlot = FieldRef<RDFormulaFieldDefinition>;

// An empty slot writes nothing; the flags earlier in the record tell the reader whether an index
// follows.
Status writeFormulaIndex(CSRecordStream& stream, const FormulaSlot& formula)
{
    return formula ? stream.write(formula->getOwner()->getFieldIndexInKind(*formula)) : Status::ok;
}

/// An index that names no formula leaves the alert without one.
Status readFormulaIndex(CSRecordStream& stream, const RDFieldManager& fields, bool isStored, FormulaSlot& formula)
{
    // Nothing was written for this formula, so reading an index here would consume the next item.
    // The slot keeps what it had.
    if (!isStored)
        return Status::ok;
    std::uint16_t index = 0;
    RETURN_IF_ERROR(stream.read(index));
    formula.set(fields.fieldAt<RDFormulaFieldDefinition>(index));
    return Status::ok;
}

Status loadFormula(CSArchive& archive, RDFieldManager& fields, FormulaSlot& formula)
{
    FieldRef<> loaded;
    RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, loaded, fields));
    // A field that is absent or isn't a formula leaves the slot empty.
    formula.set(objectCast<RDFormulaFieldDefinition>(loaded.get()));
    return Status::ok;
}

} // namespace

RDReportAlert::RDReportAlert(RDReportDefinition* definition) : m_definition(definition) {}

RDReportAlert::~RDReportAlert() = default;

ObjectDocument* RDReportAlert::getDocument() const
{
    return m_definition ? m_definition->getDocument() : nullptr;
}

// The name is replaced before the notice goes out, so dependents that ask for it get the new one.
// Setting the same name sends nothing.
void RDReportAlert::setName(std::wstring name)
{
    if (name == m_name)
        return;
    m_name = std::move(name);
    notifyDependents(AlertNotice::renamed);
}

bool RDReportAlert::rename(std::wstring name)
{
    if (!m_definition || m_definition->findAlert(name))
        return false;
    if (name == m_name)
        return true;
    // The change record and the rewriting of formulas come while the alert still has its old name;
    // setName must follow them. The views hear of it last, when formulas and alert agree.
    RDAlertNameChange change(*this, name);
    m_definition->getFieldManager()->renameAlertReferences(name, *this);
    setName(std::move(name));
    m_definition->announceChange(ViewHint::alertName, &change);
    return true;
}

RDFormulaFieldDefinition* RDReportAlert::getConditionFormula() const
{
    return m_condition.get();
}

RDFormulaFieldDefinition* RDReportAlert::getMessageFormula() const
{
    return m_message.get();
}

// Neither this nor setMessageFormula computes the level or sorts the alerts;
// computeEvaluationLevel brings the level into line.
void RDReportAlert::setConditionFormula(RDFormulaFieldDefinition* formula)
{
    m_condition.set(formula);
}

void RDReportAlert::setMessageFormula(RDFormulaFieldDefinition* formula)
{
    m_message.set(formula);
}

Status RDReportAlert::setFormulaText(FormulaKind kind, std::wstring text, FormulaSyntax syntax)
{
    // Refused before anything changes. Past this test, a kind that isn't the condition can only be
    // the message.
    if (!m_definition || !isAlertFormula(kind))
        return Status::notSupported;
    FormulaSlot& formula = kind == FormulaKind::alertCondition ? m_condition : m_message;
    if (!formula)
        formula.set(&m_definition->getFieldManager()->addFormulaField({}, {.kind = kind}));
    formula->setText(std::move(text), syntax);
    // A text that doesn't compile stays in the formula; the level and the order are still brought
    // up to date, and the caller gets the compile status.
    const Status status = formula->compile();
    computeEvaluationLevel();
    resort();
    return status;
}

std::wstring RDReportAlert::formulaNameFor(std::wstring_view alertName, FormulaKind kind)
{
    return std::wstring(alertName) + (kind == FormulaKind::alertCondition ? L"_ac" : L"_mf");
}

void RDReportAlert::collectReferencedFields(FieldCollector& collector) const
{
    for (const RDFormulaFieldDefinition* formula : {m_condition.get(), m_message.get()}) {
        if (formula)
            formula->collectReferencedFields(collector);
    }
}

// With two groups, formulas that use fields of levels 1 and 2 give 2. If no field has a level, an
// alert with a condition gets 3, the record level, and one without gets 0.
void RDReportAlert::computeEvaluationLevel()
{
    FieldCollector collector({.intoSummaries = false});
    collectReferencedFields(collector);

    // An empty optional compares less than any value, so a field without a level never displaces
    // one that has it, not even level 0.
    std::optional<std::uint16_t> innermost;
    for (const RDFieldDefinition* field : collector.fields())
        innermost = std::max(innermost, groupLevelOf(*field));
    m_evaluationLevel = innermost.value_or(m_condition ? recordLevel() : 0);
}

// Compares with the present number of groups: level 3 is the record level with two groups, but a
// group level once there is a third, until the level is computed again.
bool RDReportAlert::isRecordLevel() const
{
    return m_evaluationLevel == recordLevel();
}

// Without a definition the alert counts as having no groups, which gives 1.
std::uint16_t RDReportAlert::recordLevel() const
{
    return (m_definition ? m_definition->getGroupCount() : 0) + 1;
}

void RDReportAlert::resort()
{
    if (!m_definition)
        return;
    // Sorted first, so that views updated by the hint find the new order. The hint goes through
    // the main definition.
    m_definition->sortAlerts();
    m_definition->getMainDefinition().updateViews(ViewHint::alertsSorted);
}

// A change of groups can alter the level whoever sent the notice, so it is computed before
// sorting, and a formula that sent it is invalidated. Otherwise only the condition's text or
// parameter options lead to sorting; the same notices from the message formula are ignored.
void RDReportAlert::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    if (notice == groupNumberChanged || notice == Notice::groupOptionsChanged) {
        computeEvaluationLevel();
        if (auto* formula = objectCast<RDFormulaFieldDefinition>(&sender))
            formula->invalidate();
        resort();
    } else if (&sender == m_condition.get() &&
               (notice == FieldNotice::parameterOptionsChanged || notice == Notice::formulaTextChanged)) {
        resort();
    }
}

Status RDReportAlert::writeRecords(CSRecordStream& stream) const
{
    // The two presence flags must precede the indexes that depend on them. The reader doesn't ask
    // for the last two unused values.
    return stream.writeRecord(
        alertRecord, m_name, m_defaultMessage, m_currentMessage, asWord(m_isEnabled), unused<std::uint16_t>(),
        asWord(m_condition.get() != nullptr), asWord(m_message.get() != nullptr),
        [&] { return writeFormulaIndex(stream, m_condition); }, [&] { return writeFormulaIndex(stream, m_message); },
        m_evaluationLevel, unused<std::uint32_t>(), unused<std::uint32_t>());
}

Status RDReportAlert::readRecords(CSRecordStream& stream)
{
    // The indexes are looked up in the definition's field manager, so its formulas must be there
    // before the alerts are read.
    if (!m_definition)
        return Status::notSupported;
    const RDFieldManager& fields = *m_definition->getFieldManager();
    bool hasCondition = false;
    bool hasMessage = false;
    return stream.readRecord(
        alertRecord, m_name, m_defaultMessage, m_currentMessage, asWord(m_isEnabled), unused<std::uint16_t>(),
        asWord(hasCondition), asWord(hasMessage),
        [&] { return readFormulaIndex(stream, fields, hasCondition, m_condition); },
        [&] { return readFormulaIndex(stream, fields, hasMessage, m_message); }, ifMore(m_evaluationLevel));
}

Status RDReportAlert::createFromRecords(CSRecordStream& stream, RefPtr<RDReportAlert>& alert,
                                        RDReportDefinition& definition)
{
    // The caller's reference is null after a failure; an alert that was only partly read is
    // dropped with `read`.
    alert = nullptr;
    auto read = makeRef<RDReportAlert>(&definition);
    RETURN_IF_ERROR(read->readRecords(stream));
    alert = std::move(read);
    return Status::ok;
}

// The current message and the level are left out: loading keeps the message that the alert has and
// computes the level from the loaded formulas.
Status RDReportAlert::saveToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(m_name, m_defaultMessage, asWord(m_isEnabled)));
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, m_condition.get()));
    return RDFieldDefinition::writeOptionalField(archive, m_message.get());
}

Status RDReportAlert::loadFromArchive(CSArchive& archive, RDFieldManager& manager)
{
    RETURN_IF_ERROR(archive.read(m_name, m_defaultMessage, asWord(m_isEnabled)));
    RETURN_IF_ERROR(loadFormula(archive, manager, m_condition));
    RETURN_IF_ERROR(loadFormula(archive, manager, m_message));
    // Has to follow both formulas, since the level depends on the fields they use. The alerts
    // aren't sorted here.
    computeEvaluationLevel();
    return Status::ok;
}

} // namespace zentyr
