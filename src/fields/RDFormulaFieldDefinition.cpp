/*
 * Adds to the base formula its ties to alerts, a linked formula, its removal when it is no longer
 * needed, and its stored forms. A compile hands over the alerts that the formula refers to, and
 * the last use lets them go again. Kinds that exist for one object then remove themselves through
 * the owner, at once or when the last hold goes. Copies and loaded formulas are made through the
 * manager, which may already have the formula.
 */
#include "fields/RDFormulaFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "formula/CompiledFormula.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType formulaRecord{.tag = 119, .version = fieldRecordVersion};
constexpr RecordType exportRecord{.tag = 603, .version = fieldExportVersion, .width = LengthWidth::word};

constexpr unsigned exportedAsUsed = 1;

// Gives one bit, to be joined with exportedAsUsed: a used formula evaluated while reading is
// exported as 1 | 2 = 3, an unused one evaluated before reading as 8.
unsigned exportFlagOf(EvaluationTime time)
{
    constexpr unsigned whileReading = 2, whilePrinting = 4, beforeReading = 8;
    if (time == EvaluationTime::beforeReadingRecords)
        return beforeReading;
    return time == EvaluationTime::whileReadingRecords ? whileReading : whilePrinting;
}

constexpr std::wstring_view templateFieldMark = L"Zentyr Report Template Field";

bool goesWithLastHold(FormulaKind kind)
{
    return kind == FormulaKind::order || kind == FormulaKind::formatting || kind == FormulaKind::groupName;
}

// Alert formulas are the difference between the two tests: losing the last use removes them,
// losing the last hold does not.
bool goesWithLastUse(FormulaKind kind)
{
    return goesWithLastHold(kind) || isAlertFormula(kind);
}

/// The name of such a formula does not tell it from the others of its kind.
bool belongsToOneObject(FormulaKind kind)
{
    // A running total's condition is not removed with its last use, yet `load` must not match it
    // by name either.
    return goesWithLastUse(kind) || kind == FormulaKind::runningTotalCondition;
}

} // namespace

RDFormulaFieldDefinition::RDFormulaFieldDefinition(RDFieldManager* owner, std::wstring name, const FormulaRole& role)
    : RDFormulaFieldDefinitionBase(fieldKind, owner, std::move(name), role)
{}

RDFormulaFieldDefinition::~RDFormulaFieldDefinition()
{
    // Done in this destructor because virtual calls made from a base destructor no longer reach
    // the overrides of this class.
    announceRemoval();
    // The alerts are kept as plain pointers, so destroying the vector would not detach the formula
    // from them.
    setAlerts({});
}

RDFormulaFieldDefinition* RDFormulaFieldDefinition::clone(const RDFormulaFieldDefinition* formula)
{
    if (!formula || !formula->getOwner())
        return nullptr;

    const FormulaRole role{.kind = formula->getKind(),
                           .resultKind = formula->getResultKind(),
                           .currentField = formula->getCurrentField(),
                           .owningObject = formula->getOwningObject()};
    // For a named formula this can be `formula` itself. The setText below then finds equal text
    // and syntax and returns without discarding the compiled code.
    RDFormulaFieldDefinition& copy = formula->getOwner()->addFormulaField(formula->getStoredName(), role);
    copy.setText(formula->getText(), formula->getSyntax());
    copy.setNullHandling(formula->getNullHandling());
    copy.setLinkedFormula(formula->getLinkedFormula());
    return &copy;
}

void RDFormulaFieldDefinition::setPropertyName(FormatPropertyId property)
{
    if (std::wstring name = getFormatPropertyFormulaName(property); !name.empty())
        setName(std::move(name));
}

bool RDFormulaFieldDefinition::isTemplateField() const
{
    const std::size_t position = getText().find(templateFieldMark);
    // The mark counts only with something before it: after "//" it stands at position 2 and the
    // answer is true, at position 0 it is false.
    return position != std::wstring::npos && position > 0;
}

void RDFormulaFieldDefinition::invalidate()
{
    RDFormulaFieldDefinitionBase::invalidate();
    m_expertCall.reset();
}

void RDFormulaFieldDefinition::takeCompileResult(CompiledFormula& result)
{
    m_expertCall = std::move(result.expertCall);
    // onLastUse is where alerts are let go, so a formula that is compiled while unused takes none.
    if (isUsed())
        setAlerts(std::move(result.referencedAlerts));
}

void RDFormulaFieldDefinition::setAlerts(std::vector<RDReportAlert*> alerts)
{
    // Attaches before it detaches, so that an alert in both lists is not let go in between. Going
    // from {A, B} to {B, C} attaches B and C, then detaches A and B, with m_alerts already holding
    // the new list.
    for (RDReportAlert* alert : alerts)
        attachToAlert(*alert);
    for (RDReportAlert* alert : std::exchange(m_alerts, std::move(alerts)))
        detachFromAlert(*alert);
}

void RDFormulaFieldDefinition::collectReferencedFields(FieldCollector& collector) const
{
    RDFormulaFieldDefinitionBase::collectReferencedFields(collector);
    for (const RDReportAlert* alert : m_alerts)
        collectFieldsOfAlert(*alert, collector);
}

void RDFormulaFieldDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    // A notice stops here only when it comes from one of this formula's alerts. Those of fields,
    // variables and other senders go on to the base.
    if (m_alerts.empty() || sender.isKindOf<RDFieldDefinition>() || !onAlertChanged(sender, notice))
        RDFormulaFieldDefinitionBase::onDependencyChanged(sender, notice, data);
}

void RDFormulaFieldDefinition::onLastUse()
{
    // Letting go of fields, alerts or the linked formula can destroy this formula, so `self` is
    // tested again before each further step.
    const FieldWatch self(this);
    RDFormulaFieldDefinitionBase::onLastUse();
    if (self)
        setAlerts({});
    if (self)
        m_linkedFormula.reset();
    // Use is asked again because the releases above may have led to a new use. During a structure
    // change the formula stays.
    if (!self || isUsed() || !goesWithLastUse(getKind()) || isInStructureChange())
        return;

    // A formula that is still held is not removed here; its dependents get the notice that a
    // destroyed field sends. Order, formatting and group name formulas are then removed by
    // onLastHold.
    if (getHoldCount() > 0)
        notifyDependents(Notice::senderDestroyed);
    else if (getOwner())
        getOwner()->removeField(*this);
}

void RDFormulaFieldDefinition::onLastHold()
{
    if (!isUsed() && goesWithLastHold(getKind()) && getOwner() && !isInStructureChange())
        getOwner()->removeField(*this);
}

// Stored forms

Status RDFormulaFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const auto base = [&] { return RDFormulaFieldDefinitionBase::writeRecords(stream); };
    // The base writes its own record inside this one, ahead of the two words.
    return stream.writeRecord(formulaRecord, base, asWord(getTraits().usesAlertFunctions),
                              asWord(getTraits().assignsSharedVariable));
}

Status RDFormulaFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    const auto base = [&] { return RDFormulaFieldDefinitionBase::readRecords(stream, pending); };
    // The two words are optional on reading: a record that ends after the base part leaves both
    // traits as they were.
    return stream.readRecord(formulaRecord, base,
                             ifMore(asWord(traits().usesAlertFunctions), asWord(traits().assignsSharedVariable)));
}

Status RDFormulaFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const unsigned flags = (isUsed() ? exportedAsUsed : 0) | exportFlagOf(getEvaluationTime());
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asCompact(getKind()), asCompact(getResultKind()),
                              asByte(flags));
}

Status RDFormulaFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    return archive.write(getStoredName(), getText(), asShort(getSyntax()), asShort(getKind()), asShort(getResultKind()),
                         asWord(getTraits().usesAlertFunctions), asWord(getTraits().assignsSharedVariable),
                         asShort(getNullHandling()));
}

Status RDFormulaFieldDefinition::load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    std::wstring name;
    std::wstring text;
    FormulaSyntax syntax{};
    FormulaRole role;
    FormulaTraits stored;
    NullHandling nullHandling{};
    field = nullptr;
    // Must read in the order in which `store` writes; a value added to one has to be added at the
    // same place in the other.
    RETURN_IF_ERROR(archive.read(name, text, asShort(syntax), asShort(role.kind), asShort(role.resultKind),
                                 asWord(stored.usesAlertFunctions), asWord(stored.assignsSharedVariable),
                                 asShort(nullHandling)));

    // An existing formula of the same name and kind is taken as it is, and the text just read is
    // dropped. The kind is compared because the lookup falls back to formulas of other kinds.
    RDFormulaFieldDefinition* formula = belongsToOneObject(role.kind) ? nullptr : manager.findFormulaField(name);
    if (!formula || formula->getKind() != role.kind) {
        formula = &manager.addFormulaField(name, role);
        formula->setText(std::move(text), syntax);
        formula->setNullHandling(nullHandling);
        formula->traits() = stored;
    }
    field = formula;
    return Status::ok;
}

Status RDFormulaFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFormulaFieldDefinitionBase::serialize(archive));
    return archive.readLegacyVersion(fieldLegacyVersion);
}

} // namespace zentyr
