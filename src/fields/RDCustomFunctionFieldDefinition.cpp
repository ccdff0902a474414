/*
 * Keeps what the author said about a function's arguments attached to them while the text changes.
 * A compile hands its signature to takeCompileResult, and rebindArguments then matches the
 * arguments to m_bindings by name and type and rebuilds m_info.arguments from them. Setting
 * descriptions goes the other way, from m_info.arguments into the bindings. The bindings aren't
 * written with the description, so reading clears them and a later compile makes them again. The
 * stored signature stands in when no compiled one can be had.
 */
#include "fields/RDCustomFunctionFieldDefinition.h"

#include "formula/CompiledFormula.h"
#include "support/collections/Collections.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType functionRecord{.tag = 335, .version = fieldRecordVersion};

// Serves bindings and signature arguments alike, since both have a name and a type. The type must
// be equal, and case is ignored in the name.
template <typename Argument>
int findArgument(const std::vector<Argument>& arguments, std::wstring_view name, FormulaType type)
{
    return indexWhere(arguments, [&](const Argument& argument) {
        return argument.type == type && equalsNoCase(argument.name, name);
    });
}

/// Gives the transfer of the description's items, up to those that later versions appended.
template <typename Info, typename Transfer>
Status transferDescription(Info& info, Transfer transfer)
{
    // Reading and writing both go through this one list, so its order is the order in the record.
    // Moving an item would make stored functions unreadable.
    const auto descriptionOf = [](auto& argument) -> auto& { return argument.description; };
    return transfer(info.repositoryId, info.repositoryVersion, asWord(info.isExposedInExperts),
                    asWord(info.reservedOption), info.category, info.author, unused<std::wstring>(), info.summary,
                    info.helpText, listOf<std::uint16_t>(info.arguments, descriptionOf));
}

} // namespace

RDCustomFunctionFieldDefinition::RDCustomFunctionFieldDefinition(RDFieldManager* owner, std::wstring name)
    : RDFormulaFieldDefinitionBase(fieldKind, owner, std::move(name), {.kind = FormulaKind::customFunction})
{}

RDCustomFunctionFieldDefinition::~RDCustomFunctionFieldDefinition()
{
    // Announced here, while this class's members still exist; by the time the base destructor runs
    // they are gone.
    announceRemoval();
}

void RDCustomFunctionFieldDefinition::copyFrom(const RDCustomFunctionFieldDefinition& other)
{
    m_info = other.m_info;
    // With the bindings copied too, the copy's next compile finds its arguments by name and type.
    m_bindings = other.m_bindings;
    m_storedSignature = other.m_storedSignature ? other.m_storedSignature->clone() : nullptr;
    setNullHandling(other.getNullHandling());
    setText(other.getText(), other.getSyntax());
}

std::unique_ptr<RDCustomFunctionFieldDefinition> RDCustomFunctionFieldDefinition::clone() const
{
    auto copy = std::make_unique<RDCustomFunctionFieldDefinition>(getOwner(), getStoredName());
    copy->copyFrom(*this);
    return copy;
}

// Signatures

const FLCustomFunctionSignature* RDCustomFunctionFieldDefinition::getCompiledSignature()
{
    // The status can be dropped, because a failed compile shows as a signature that is still null.
    // A function without an owner isn't compiled.
    if (!m_compiledSignature && getOwner())
        ignoreStatus(compile());
    return m_compiledSignature.get();
}

// The pointer leads into this object: invalidate() or a new compile frees the compiled signature,
// and setStoredSignature() the stored one, so don't keep it across those calls.
const FLCustomFunctionSignature* RDCustomFunctionFieldDefinition::getSignature()
{
    const FLCustomFunctionSignature* compiled = getCompiledSignature();
    return compiled ? compiled : m_storedSignature.get();
}

void RDCustomFunctionFieldDefinition::setStoredSignature(std::unique_ptr<FLCustomFunctionSignature> signature)
{
    m_storedSignature = std::move(signature);
}

void RDCustomFunctionFieldDefinition::invalidate()
{
    RDFormulaFieldDefinitionBase::invalidate();
    // The bindings stay, for the next compile to match against.
    m_compiledSignature.reset();
}

void RDCustomFunctionFieldDefinition::takeCompileResult(CompiledFormula& result)
{
    m_compiledSignature = std::move(result.signature);
    // When the compile gives no signature, the bindings and descriptions stay as they were, so a
    // mistake in the text doesn't cost the author the descriptions.
    if (m_compiledSignature)
        rebindArguments(*m_compiledSignature);
}

void RDCustomFunctionFieldDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    const auto* callee = objectCast<RDCustomFunctionFieldDefinition>(&sender);
    // Worked out before the base class handles the notice, so that it rests on the references as
    // they were when the notice came.
    const bool reachesCallers =
        notice == Notice::formulaTextChanged && callee && refersTo(*callee) && !isInStructureChange();

    const FieldWatch self(this);
    RDFormulaFieldDefinitionBase::onDependencyChanged(sender, notice, data);
    // Carries a change up a chain of calls: if A calls B and B calls C, an edit of C reaches A
    // through B. `self` is tested first, as this object may be gone after the base call.
    if (self && reachesCallers)
        relayNotice(Notice::formulaTextChanged, 0);
}

// Arguments

int RDCustomFunctionFieldDefinition::findBindingByNameAndType(std::wstring_view name, FormulaType type) const
{
    return findArgument(m_bindings, name, type);
}

void RDCustomFunctionFieldDefinition::rebindArguments(const FLCustomFunctionSignature& signature)
{
    // The loops below overwrite positions and names, and `inheritance` needs the old ones.
    const std::vector<RDCustomFunctionArgument> oldBindings = m_bindings;
    // A binding whose argument has left the text stays unbound in the list, so its description
    // comes back if the argument does.
    for (RDCustomFunctionArgument& binding : m_bindings)
        binding.position = RDCustomFunctionArgument::unbound;

    // What a new argument starts with: at the first compile what the description says, and later what was said of the
    // argument whose place and type it has taken, unless that one has only moved.
    const auto inheritance = [&](std::uint16_t position, FormulaType type) -> RDCustomFunctionArgumentInfo {
        // The equal sizes also keep `position` within the descriptions.
        if (oldBindings.empty() && m_info.arguments.size() == signature.arguments.size())
            return m_info.arguments[position];
        const auto old = std::ranges::find(oldBindings, position, &RDCustomFunctionArgument::position);
        // If f(a, b) becomes f(a, c) with the types unchanged, c finds b at position 1, and b is
        // gone from the signature, so c takes over b's description. If it becomes f(a, c, b), b
        // has only moved, and c starts empty.
        if (old == oldBindings.end() || old->type != type ||
            findArgument(signature.arguments, old->name, type) != notInList)
            return {};
        return {old->description, old->defaultValues};
    };

    std::vector<RDCustomFunctionArgumentInfo> descriptions;
    for (const FLCustomFunctionArgument& argument : signature.arguments) {
        // The number of descriptions gathered so far is the place of the current argument.
        const auto position = static_cast<std::uint16_t>(descriptions.size());
        const int index = findBindingByNameAndType(argument.name, argument.type);
        if (index == notInList) {
            const RDCustomFunctionArgumentInfo inherited = inheritance(position, argument.type);
            m_bindings.push_back({position, {}, argument.type, inherited.description, inherited.defaultValues});
        }
        // Taken after the push_back, which may move the elements and leave an earlier reference
        // dangling.
        RDCustomFunctionArgument& binding = index == notInList ? m_bindings.back() : m_bindings[index];
        binding.position = position;
        // The match ignores case, so the spelling may have changed.
        binding.name = argument.name;
        descriptions.push_back({binding.description, binding.defaultValues});
    }
    // Replaced last, because `inheritance` reads the old descriptions throughout the loop.
    m_info.arguments = std::move(descriptions);
}

void RDCustomFunctionFieldDefinition::setInfo(RDCustomFunctionInfo info)
{
    m_info = std::move(info);
    // The list is passed as a copy, which matters because the call may compile and so rewrite
    // m_info.arguments before it puts the copy there.
    setArgumentDescriptions(m_info.arguments);
}

void RDCustomFunctionFieldDefinition::setArgumentDescriptions(std::vector<RDCustomFunctionArgumentInfo> arguments)
{
    // First, because a compile rewrites the descriptions from the bindings.
    const FLCustomFunctionSignature* signature = getSignature();
    m_info.arguments = std::move(arguments);
    // With no signature there is nothing to bind to. The descriptions stay as given, and a first
    // compile takes them up if their number fits.
    if (!signature)
        return;

    // Two descriptions for three arguments leave the third empty, and surplus ones are dropped, so
    // that one index serves both lists.
    m_info.arguments.resize(signature->arguments.size());
    for (std::size_t i = 0; i < signature->arguments.size(); ++i) {
        const FLCustomFunctionArgument& argument = signature->arguments[i];
        const int index = findBindingByNameAndType(argument.name, argument.type);
        RDCustomFunctionArgument& binding = index == notInList ? m_bindings.emplace_back() : m_bindings[index];
        binding = {static_cast<std::uint16_t>(i), argument.name, argument.type, m_info.arguments[i].description,
                   m_info.arguments[i].defaultValues};
    }
}

// Stored forms

Status RDCustomFunctionFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(functionRecord));
    RETURN_IF_ERROR(RDFormulaFieldDefinitionBase::writeRecords(stream));
    RETURN_IF_ERROR(transferDescription(m_info, [&](const auto&... items) { return stream.write(items...); }));
    RETURN_IF_ERROR(stream.write(asWord(m_info.isModified)));
    // No count of these lists is written: the reader goes by the number of arguments that the
    // description has just given it.
    for (const RDCustomFunctionArgumentInfo& argument : m_info.arguments)
        RETURN_IF_ERROR(stream.write(listOf<std::uint16_t>(argument.defaultValues)));
    return stream.endRecord();
}

Status RDCustomFunctionFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    RETURN_IF_ERROR(stream.openRecord(functionRecord));
    RETURN_IF_ERROR(RDFormulaFieldDefinitionBase::readRecords(stream, pending));

    // Read into a local, so that a failure midway leaves m_info untouched. Items that the record
    // lacks keep their initial values.
    RDCustomFunctionInfo info;
    if (stream.moreInRecord()) {
        RETURN_IF_ERROR(transferDescription(info, [&](auto&&... items) { return stream.read(items...); }));
        RETURN_IF_ERROR(stream.read(ifMore(asWord(info.isModified))));
        for (RDCustomFunctionArgumentInfo& argument : info.arguments)
            RETURN_IF_ERROR(stream.read(ifMore(listOf<std::uint16_t>(argument.defaultValues))));
    }
    // The functions that this one calls may not be read yet, so the bindings wait for the first compile.
    m_info = std::move(info);
    // With no bindings, rebindArguments takes the descriptions just read by their position.
    m_bindings.clear();
    return stream.closeRecord();
}

} // namespace zentyr
