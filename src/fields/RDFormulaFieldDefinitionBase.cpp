/*
 * Keeps the text of a formula, has it compiled through the owner's formula interface, and holds
 * the fields, variables and user functions that the compiled code needs. The first use compiles,
 * setCompileResult takes in what was found, and the last use lets all of it go, so an unused
 * formula holds no code and no references. A change to a referenced field comes in through
 * onDependencyChanged and leads to a new compile, to discarded code or to a dropped reference.
 * Notices and releases can destroy the formula while its own method runs, which is why a
 * FieldWatch on `this` is tested before members are touched again.
 */
#include "fields/RDFormulaFieldDefinitionBase.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formula/CompiledFormula.h"
#include "formula/FLCompileDriver.h"
#include "formula/FLFormulaInterface.h"
#include "formula/userfunctions/FLUserFunctionLibraries.h"
#include "formula/variables/FLFormulaVariable.h"
#include "framework/Handles.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <unordered_set>

namespace zentyr {
namespace {

constexpr RecordType formulaBaseRecord{.tag = 118, .version = fieldRecordVersion};

/// Nothing makes a formula of this kind, but a file may hold one.
constexpr FormulaKind lastStoredKind{14};

enum class CompileEntry { plain, typed, selection };

// A kind that is not listed is compiled as a selection, so a new kind of another sort needs a case
// of its own here.
CompileEntry compileEntryOf(FormulaKind kind)
{
    switch (kind) {
    case FormulaKind::named:
    case FormulaKind::order:
    case FormulaKind::runningTotalCondition:
    case FormulaKind::customFunction: return CompileEntry::plain;
    case FormulaKind::formatting:
    case FormulaKind::groupName:
    case FormulaKind::alertCondition:
    case FormulaKind::alertMessage: return CompileEntry::typed;
    default: return CompileEntry::selection;
    }
}

/// Selections are always in the language that the selection expert reads and writes.
FormulaSyntax initialSyntax(FormulaKind kind)
{
    const auto preferred = static_cast<FormulaSyntax>(getFormulaWorkshopOptions().formulaLanguageSyntax);
    // Only the one other syntax is accepted from the options; any further value found there falls
    // back to zentyrScript.
    const bool isChosen = compileEntryOf(kind) != CompileEntry::selection && preferred == FormulaSyntax::dedudOvovoz;
    return isChosen ? preferred : FormulaSyntax::zentyrScript;
}

ValueType valueTypeOf(FormulaResultKind resultKind)
{
    using enum FormulaResultKind;
    if (resultKind == boolean || resultKind == fontStrikeout || resultKind == fontUnderline)
        return ValueType::boolean;
    // Relies on the order of the enumerators: a value outside the range after `none` up to
    // `readingOrder` is a string. One added within the range becomes a number unless it is named
    // here.
    if (resultKind == string || resultKind == fontName || resultKind <= none || resultKind > readingOrder)
        return ValueType::string;
    return ValueType::number;
}

// The type before the first compile. It matters beyond that for kinds with a typed compile, since
// runCompiler passes the current value type as the result that the compiler must reach.
ValueType initialValueType(const FormulaRole& role)
{
    switch (role.kind) {
    case FormulaKind::recordSelection:
    case FormulaKind::groupSelection:
    case FormulaKind::recordSearch:
    case FormulaKind::groupSearch:
    case FormulaKind::runningTotalCondition:
    case FormulaKind::viewTimeSelection:
    case FormulaKind::alertCondition: return ValueType::boolean;
    case FormulaKind::order: return ValueType::number;
    case FormulaKind::formatting: return valueTypeOf(role.resultKind);
    default: return ValueType::string;
    }
}

std::wstring initialName(std::wstring givenName, const FormulaRole& role)
{
    std::wstring ownName = role.kind == FormulaKind::formatting ? getFormatPropertyFormulaName(role.property)
                                                                : getFormulaKindName(role.kind);
    return ownName.empty() ? std::move(givenName) : std::move(ownName);
}

bool hasScope(const std::vector<FLFormulaVariable*>& variables, VariableScope scope)
{
    return std::ranges::find(variables, scope, &FLFormulaVariable::scope) != variables.end();
}

} // namespace

RDFormulaFieldDefinitionBase::RDFormulaFieldDefinitionBase(FieldKind fieldKind, RDFieldManager* owner,
                                                           std::wstring name, const FormulaRole& role)
    : RDFieldDefinition(fieldKind, owner, initialName(std::move(name), role)),
      m_syntax(initialSyntax(role.kind)),
      m_formulaKind(role.kind),
      m_resultKind(role.resultKind),
      m_currentField(role.currentField),
      m_owningObject(role.owningObject)
{
    const ValueType type = initialValueType(role);
    // A string formula reserves the greatest length until a compile gives the real size.
    assignValueType(type, type == ValueType::string ? maxStringBytes : static_cast<std::int32_t>(fixedValueSize(type)));
    m_previousLength = getLength();
}

RDFormulaFieldDefinitionBase::~RDFormulaFieldDefinitionBase()
{
    // Variables and user functions are counted by explicit calls, so destroying the lists alone
    // would leave this formula counted as their user.
    setReferencedFields({});
    setVariables({});
    setUserFunctions({});
}

// The definition

void RDFormulaFieldDefinitionBase::setText(std::wstring text, FormulaSyntax syntax)
{
    // Setting the same text and syntax again keeps the compiled code and sends no notice.
    if (text == m_text && syntax == m_syntax)
        return;

    const std::wstring oldText = std::exchange(m_text, std::move(text));
    m_syntax = syntax;
    invalidate();
    // The data is the address of a local string, the text before the change, so a receiver must
    // copy what it wants to keep. Nothing is compiled here; the code stays discarded until the
    // next compile.
    notifyDependents(Notice::formulaTextChanged, reinterpret_cast<NoticeData>(&oldText));
}

Status RDFormulaFieldDefinitionBase::setFormulaOwner(CSObject* owningObject, RDFieldDefinition* shownField)
{
    // Null leaves the current field as it is; it does not clear it.
    if (shownField)
        m_currentField.reset(shownField);
    m_owningObject = owningObject;
    return compile();
}

Status RDFormulaFieldDefinitionBase::setCurrentField(RDFieldDefinition* field)
{
    return field ? setFormulaOwner(m_owningObject, field) : Status::ok;
}

void RDFormulaFieldDefinitionBase::setValueType(ValueType type)
{
    const ValueType oldType = getValueType();
    assignValueType(type, getLength());
    notifyOfTypeAndLength(oldType, getLength());
}

void RDFormulaFieldDefinitionBase::setLength(std::int32_t length)
{
    // Stored before the assignment, which overwrites the length that the notice has to report as
    // the old one.
    m_previousLength = getLength();
    assignValueType(getValueType(), length);
    notifyOfTypeAndLength(getValueType(), m_previousLength);
}

// Compiling

FLFormulaInterface* RDFormulaFieldDefinitionBase::formulaInterface() const
{
    return getOwner() ? getOwner()->getFormulaInterface() : nullptr;
}

Status RDFormulaFieldDefinitionBase::compile()
{
    // While the structure changes, the fields that the text names may be coming or going, so the
    // old code is discarded and success is reported without a compile.
    if (isInStructureChange()) {
        invalidate();
        return Status::ok;
    }
    // The uses and notices of a compile can lead back here; the compile under way will see to them.
    if (m_isCompiling || isBeingRemoved())
        return Status::ok;
    FLFormulaInterface* host = formulaInterface();
    // A formula without an owner has no compiler to go to.
    if (!host)
        return Status::notSupported;

    const FieldWatch self(this);
    m_isCompiling = true;
    // Clears the flag on every way out, but only if the formula outlived the compile.
    const ScopeExit done([&] {
        if (self)
            m_isCompiling = false;
    });
    return runCompiler(*host);
}

Status RDFormulaFieldDefinitionBase::runCompiler(FLFormulaInterface& host)
{
    DayNumber printDate = invalidDay;
    SecondOfDay printTime = invalidTime;
    // The owner is known to exist here, since `host` was obtained through it. Date and time are
    // handed over before the compiler starts.
    getOwner()->getHost()->getPrintDateAndTime(printDate, printTime);
    host.setPrintDateAndTime(printDate, printTime);

    switch (compileEntryOf(m_formulaKind)) {
    case CompileEntry::plain: return host.compileDriver().compileFormula(*this);
    case CompileEntry::typed: return host.compileDriver().compileWithResultType(*this, getValueType());
    default: return host.compileDriver().compileSelection(*this);
    }
}

// Traits, value type and references stay, so getEvaluationTime keeps answering from the last
// compile, and setCompileResult can tell whether the new one differs.
void RDFormulaFieldDefinitionBase::invalidate()
{
    m_code.reset();
    m_isCompiled = false;
    m_canBeEvaluated = false;
}

void RDFormulaFieldDefinitionBase::setCompileResult(CompiledFormula&& result)
{
    // Read before m_traits and the value type are overwritten; afterwards there would be nothing
    // left to compare with.
    const EvaluationTime oldTime = getEvaluationTime();
    const ValueType oldType = getValueType();
    const std::int32_t oldLength = getLength();

    m_isCompiled = true;
    // A formula can be compiled while unused, to learn its type and traits, but it then keeps no
    // code to evaluate.
    m_canBeEvaluated = isUsed();
    m_traits = result.traits;
    m_previousLength = oldLength;
    assignValueType(result.resultType, result.resultSize);
    takeCompileResult(result);

    const FieldWatch self(this);
    if (isUsed()) {
        m_code = std::move(result.code);
        setUserFunctions(std::move(result.usedUserFunctions));
        // Must follow the assignment of m_traits, because the variables are counted under the
        // evaluation time that the traits give.
        setVariables(std::move(result.variables));
        std::vector<RDFieldDefinition*> fields;
        for (const FieldUse& field : result.referencedFields)
            fields.push_back(field.get());
        setReferencedFields(fields);
    }

    // The notice carries the old time; a receiver asks the formula for the new one. The watch is
    // tested again after it, since a dependent may destroy the formula in answer.
    if (self && getEvaluationTime() != oldTime)
        notifyDependents(FieldNotice::evaluationTimeChanged, static_cast<NoticeData>(oldTime));
    if (self)
        notifyOfTypeAndLength(oldType, oldLength);
}

// Each list takes its new entries before it lets the old ones go, so that an entry of both never loses its last count.

void RDFormulaFieldDefinitionBase::setReferencedFields(std::span<RDFieldDefinition* const> fields)
{
    std::vector<FieldRef<>> references;
    for (RDFieldDefinition* field : fields) {
        // An unused formula takes no references, whatever list it is given.
        if (field && isUsed())
            references.emplace_back(this).set(field);
    }
    // After the swap the local vector holds the former references and releases them as it goes out
    // of scope, when the member is already complete.
    m_referencedFields.swap(references);
}

void RDFormulaFieldDefinitionBase::setVariables(std::vector<FLFormulaVariable*> variables)
{
    if (!isUsed())
        variables.clear();

    // Keeps the time under which the variables are counted, so that they are later taken off the
    // same count. If a compile moves the formula from reading to printing, the new variables are
    // counted under printing and the old ones dropped under reading.
    const EvaluationTime oldTime = std::exchange(m_variablesTime, getEvaluationTime());
    for (FLFormulaVariable* variable : variables) {
        variable->addDependent(*this);
        variable->countUse(m_variablesTime, true);
        variable->addUse();
    }
    for (FLFormulaVariable* variable : std::exchange(m_variables, std::move(variables))) {
        variable->removeDependent(*this);
        variable->countUse(oldTime, false);
        variable->dropUse();
    }
}

FLUserFunctionLibraries* RDFormulaFieldDefinitionBase::userFunctionLibraries() const
{
    FLFormulaInterface* host = formulaInterface();
    if (!host)
        return nullptr;
    // Uses are counted with the main report's libraries where the host has them, and with the
    // host's own otherwise.
    FLUserFunctionLibraries* ofMainReport = host->getMainReportUserFunctionLibraries();
    return ofMainReport ? ofMainReport : &host->userFunctionLibraries();
}

void RDFormulaFieldDefinitionBase::setUserFunctions(std::vector<std::uint16_t> functions)
{
    // Also ends the case of two empty lists, which would otherwise call both addFormula and
    // releaseFormula below.
    if (functions == m_userFunctions)
        return;

    const std::vector<std::uint16_t> oldFunctions = std::exchange(m_userFunctions, std::move(functions));
    FLUserFunctionLibraries* libraries = userFunctionLibraries();
    if (!libraries)
        return;
    // Going from {3} to {3, 5} counts 3 and 5 up and then 3 down, so 3 never reaches zero on the
    // way. The formula itself is counted only when its list changes between empty and not empty,
    // so here neither call below runs.
    for (const std::uint16_t function : m_userFunctions)
        libraries->usingFunction(function);
    for (const std::uint16_t function : oldFunctions)
        libraries->notUsingFunction(function);
    if (oldFunctions.empty())
        libraries->addFormula();
    if (m_userFunctions.empty())
        libraries->releaseFormula();
}

// Uses and notices

bool RDFormulaFieldDefinitionBase::notifiesOwnerOfUse() const
{
    // Relies on the order of FormulaKind: the kinds after `named` up to and including
    // `alertMessage` do not notify.
    return m_formulaKind <= FormulaKind::named || m_formulaKind > FormulaKind::alertMessage;
}

void RDFormulaFieldDefinitionBase::onFirstUse()
{
    // A formula with an error is in use all the same; evaluating it fails.
    ignoreStatus(compile());
}

void RDFormulaFieldDefinitionBase::onLastUse()
{
    // The references are released last, when code, functions and variables are already gone,
    // because a release can send notices that come back to this formula.
    invalidate();
    setUserFunctions({});
    setVariables({});
    setReferencedFields({});
}

void RDFormulaFieldDefinitionBase::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (auto* variable = objectCast<FLFormulaVariable>(&sender); variable && notice == Notice::senderDestroyed) {
        // The variable is being destroyed, so it is only taken off the list; its counts are not
        // touched.
        std::erase(m_variables, variable);
        invalidate();
        return;
    }

    auto* field = objectCast<RDFieldDefinition>(&sender);
    // Notices from fields that the compiled code does not refer to end here.
    if (!field || !refersTo(*field))
        return;

    const FieldWatch self(this);
    onFieldChanged(*field, notice);
    // An alert formula passes on what it hears, so that its own dependents learn of a change in a
    // field they do not refer to themselves.
    if (self && isAlertFormula(m_formulaKind))
        relayNotice(notice, data);
}

void RDFormulaFieldDefinitionBase::onFieldChanged(RDFieldDefinition& field, Notice notice)
{
    const FieldWatch self(this);
    const bool isSearch = m_formulaKind == FormulaKind::recordSearch || m_formulaKind == FormulaKind::groupSearch;

    // A search formula that loses a field is emptied and compiled again. Other kinds keep their
    // text: a destroyed field is dropped from the references, while a removed one leads to the
    // ordinary compile at the end.
    if (isSearch && (notice == Notice::senderDestroyed || notice == Notice::fieldRemoved)) {
        dropReferencesTo(field);
        if (self)
            setText({}, FormulaSyntax::zentyrScript);
        if (self)
            ignoreStatus(compile());
    } else if (notice == Notice::senderDestroyed) {
        dropReferencesTo(field);
    } else if (isInStructureChange()) {
        // No compile can run now, so dependents are told that the sources changed.
        invalidate();
        relayNotice(FieldNotice::sourcesChanged, 0);
    } else if (notice == Notice::formulaTextChanged) {
        // The referenced formula has just discarded its own code, so this one does the same and is
        // not compiled here.
        invalidate();
    } else if (notice != Notice::fieldNameChanged) {
        // Set only for the length of this compile, and only when the options of a parameter were
        // what changed. The reset needs the test of `self`, as the compile may destroy the
        // formula.
        m_keepsParameters = notice == FieldNotice::parameterOptionsChanged;
        ignoreStatus(compile());
        if (self)
            m_keepsParameters = false;
    }
}

void RDFormulaFieldDefinitionBase::dropReferencesTo(const RDFieldDefinition& field)
{
    // Released last, when this formula is in order again: a release can send further notices.
    std::vector<FieldRef<>> dropped;
    // Takes out each reference to the field. A moved reference is left empty, which is how the
    // erase below finds it.
    for (FieldRef<>& reference : m_referencedFields) {
        if (reference.get() == &field)
            dropped.push_back(std::move(reference));
    }
    std::erase_if(m_referencedFields, [](const FieldRef<>& reference) { return !reference; });
    invalidate();
}

void RDFormulaFieldDefinitionBase::relayNotice(Notice notice, NoticeData data)
{
    // Formulas that refer to each other in a ring would pass a notice round without end; a second
    // arrival during the relay stops here.
    if (std::exchange(m_isRelaying, true))
        return;

    const FieldWatch self(this);
    const ScopeExit done([&] {
        if (self)
            m_isRelaying = false;
    });
    notifyDependents(notice, data);
}

// What the compiler found

EvaluationTime RDFormulaFieldDefinitionBase::getEvaluationTime() const
{
    // The latest time wins: a formula that needs both reading and printing is evaluated while
    // printing.
    if (m_traits.isEvaluatedWhilePrinting())
        return EvaluationTime::whilePrintingRecords;
    return m_traits.needsReadingRecords ? EvaluationTime::whileReadingRecords : EvaluationTime::beforeReadingRecords;
}

bool RDFormulaFieldDefinitionBase::hasPrintTimeSideEffects() const
{
    return m_traits.isEvaluatedWhilePrinting() && m_traits.assignsGlobalVariable;
}

bool RDFormulaFieldDefinitionBase::usesSharedVariables() const
{
    return hasScope(m_variables, VariableScope::shared);
}

bool RDFormulaFieldDefinitionBase::usesGlobalVariables() const
{
    return hasScope(m_variables, VariableScope::global);
}

void RDFormulaFieldDefinitionBase::collectSharedVariables(std::vector<FLFormulaVariable*>& variables) const
{
    for (FLFormulaVariable* variable : m_variables) {
        if (variable->scope() == VariableScope::shared && std::ranges::find(variables, variable) == variables.end())
            variables.push_back(variable);
    }
}

// Looks at variables, user functions and previous or next values, but not at the referenced
// fields, so true does not mean that the value is the same for each record. The lists it tests are
// empty while the formula is unused.
bool RDFormulaFieldDefinitionBase::isConstantFormula() const
{
    return !m_traits.assignsGlobalVariable && !m_traits.usesPreviousOrNext && m_userFunctions.empty() &&
           !usesSharedVariables() && !usesGlobalVariables();
}

void RDFormulaFieldDefinitionBase::findSpecialVariableUses(bool& recordSelection, bool& groupSelection) const
{
    const auto shows = [this](SpecialVarType type) {
        return std::ranges::any_of(m_referencedFields, [type](const FieldRef<>& field) {
            const auto* special = objectCast<RDSpecialVarFieldDefinition>(field.get());
            return special && special->getType() == type;
        });
    };
    recordSelection = shows(SpecialVarType::recordSelection);
    groupSelection = shows(SpecialVarType::groupSelection);
}

std::optional<FLCode> RDFormulaFieldDefinitionBase::copyCompiledCode() const
{
    return m_code ? std::optional(*m_code) : std::nullopt;
}

bool RDFormulaFieldDefinitionBase::isCompiledCodeDifferent(const std::optional<FLCode>& code) const
{
    // Without code on either side there is no difference; code on one side only is one.
    return m_code ? code != *m_code : code.has_value();
}

bool RDFormulaFieldDefinitionBase::refersTo(const RDFieldDefinition& field) const
{
    return std::ranges::find(m_referencedFields, &field, &FieldRef<>::get) != m_referencedFields.end();
}

void RDFormulaFieldDefinitionBase::collectReferencedFields(FieldCollector& collector) const
{
    for (const FieldRef<>& field : m_referencedFields)
        collector.add(field.get());
}

/// This formula and all that it reaches through other formulas, each once: formulas with errors can form a ring.
std::vector<const RDFieldDefinition*> RDFormulaFieldDefinitionBase::fieldsBehindFormulas() const
{
    std::vector<const RDFieldDefinition*> fields{this};
    // Null is entered as seen from the start, so that an empty reference never gets into the
    // result.
    std::unordered_set<const RDFieldDefinition*> seen{this, nullptr};
    // The vector is both result and queue. It grows during the walk, hence the index: an iterator
    // would not survive push_back. If A refers to B, and B to A and F, it grows from {A} to {A, B}
    // to {A, B, F}; the A met again in B is already seen.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(fields[i]);
        if (!formula)
            continue;
        for (const FieldRef<>& field : formula->m_referencedFields) {
            if (seen.insert(field.get()).second)
                fields.push_back(field.get());
        }
    }
    return fields;
}

bool RDFormulaFieldDefinitionBase::dependsOnAny(std::span<RDFieldDefinition* const> fields) const
{
    // The formula itself is in the list, so the answer is also true when `fields` contains it.
    const std::vector<const RDFieldDefinition*> behind = fieldsBehindFormulas();
    return std::ranges::find_first_of(behind, fields) != behind.end();
}

bool RDFormulaFieldDefinitionBase::dependsOnSinglyUsedDatabaseField() const
{
    return std::ranges::any_of(fieldsBehindFormulas(), [](const RDFieldDefinition* field) {
        // Formulas are passed over because their own references are already in the list; asking
        // them would start the walk anew, and in a ring without end.
        return !field->isFormulaFieldBase() && field->dependsOnSinglyUsedDatabaseField();
    });
}

// Stored forms

Status RDFormulaFieldDefinitionBase::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(formulaBaseRecord));
    RETURN_IF_ERROR(RDFieldDefinition::writeRecords(stream));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(m_referencedFields.size()));
    // Needs an owner as soon as there is a reference to write.
    for (const FieldRef<>& field : m_referencedFields)
        RETURN_IF_ERROR(getOwner()->writeFieldDefinition(field.get(), stream));

    const FormulaTraits& is = m_traits;
    RETURN_IF_ERROR(stream.write(m_text, asCompact(m_formulaKind), asCompact(m_resultKind)));
    RETURN_IF_ERROR(stream.write(asWord(is.needsReadingRecords), asWord(is.usesSummaries),
                                 asWord(is.needsPrintingRecords), asWord(is.usesCurrentDateTime),
                                 asWord(is.usesStringComparison), asWord(is.assignsGlobalVariable),
                                 asWord(is.usesRunningTotals), asCompact(m_syntax), asCompact(m_nullHandling)));
    return stream.endRecord();
}

Status RDFormulaFieldDefinitionBase::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    std::size_t referenceCount = 0;
    RETURN_IF_ERROR(stream.openRecord(formulaBaseRecord));
    RETURN_IF_ERROR(RDFieldDefinition::readRecords(stream, pending));
    RETURN_IF_ERROR(stream.readCount<std::uint16_t>(referenceCount));
    // The fields may not have been read yet, so the references are only noted here and arrive
    // later through resolvePendingReferences.
    for (std::size_t i = 0; i < referenceCount; ++i)
        RETURN_IF_ERROR(RDFieldManager::readPendingFieldRef(pending, stream, *this));

    FormulaTraits& is = m_traits;
    // A record may end before syntax and null handling, so the syntax is set to what such a record
    // means before the optional part is read.
    m_syntax = FormulaSyntax::zentyrScript;
    m_previousLength = getLength();
    RETURN_IF_ERROR(stream.read(m_text, asCompact(m_formulaKind).within(FormulaKind::named, lastStoredKind),
                                asCompact(m_resultKind)));
    RETURN_IF_ERROR(stream.read(asWord(is.needsReadingRecords), asWord(is.usesSummaries),
                                asWord(is.needsPrintingRecords), asWord(is.usesCurrentDateTime),
                                asWord(is.usesStringComparison), asWord(is.assignsGlobalVariable),
                                asWord(is.usesRunningTotals), ifMore(asCompact(m_syntax), asCompact(m_nullHandling))));
    return stream.closeRecord();
}

Status RDFormulaFieldDefinitionBase::resolvePendingReferences(std::span<RDFieldDefinition* const> fields)
{
    // setReferencedFields takes nothing for an unused formula, so one that is not in use by now
    // drops the references it was stored with.
    setReferencedFields(fields);
    return Status::ok;
}

Status RDFormulaFieldDefinitionBase::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));

    FormulaTraits& is = m_traits;
    // This form stores no syntax, and its text is taken as zentyrScript. It has no null handling,
    // string comparison or running total values either, so those members keep what they had.
    m_syntax = FormulaSyntax::zentyrScript;
    m_previousLength = getLength();
    RETURN_IF_ERROR(archive.read(m_text, asShort(m_formulaKind).within(FormulaKind::named, lastStoredKind),
                                 asShort(m_resultKind), asWord(is.needsReadingRecords), asWord(is.usesSummaries),
                                 asWord(is.needsPrintingRecords), asWord(is.usesCurrentDateTime),
                                 asWord(is.assignsGlobalVariable)));

    std::vector<RDFieldDefinition*> fields;
    RETURN_IF_ERROR(serializeObjects(archive, fields));
    setReferencedFields(fields);
    return Status::ok;
}

} // namespace zentyr
