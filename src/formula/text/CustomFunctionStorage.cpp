/*
 * Converts a custom function's field definition to the repository's object and back. Writing
 * gathers the text, the signature and the descriptions into two bags of named values; reading
 * fetches the same keys through the readValue overloads and reports a missing or mistyped value as
 * malformed. Reading collects everything in local copies and touches the function only after the
 * last check has passed. Types and booleans travel as words, and each reader of such words tries
 * the output of its writer, so the two directions agree.
 */
#include "formula/text/CustomFunctionStorage.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/FormulaMessages.h"
#include "formula/syntax/ReservedWords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"

#include <utility>

namespace zentyr {
namespace {

namespace Key {
// These keys are part of the stored form: readValue fails on a key that it does not find, so
// renaming one makes objects stored under the old name unreadable.
constexpr auto category = L"Category";
constexpr auto exposedInExperts = L"ExposedInExperts";
constexpr auto returnType = L"ReturnType";
constexpr auto helpText = L"HelpText";
constexpr auto dependees = L"Dependees";
constexpr auto argumentList = L"ArgumentList";
constexpr auto argumentName = L"ArgumentName";
constexpr auto argumentType = L"ArgumentType";
constexpr auto argumentDescription = L"ArgumentDescription";
constexpr auto argumentDefaultValues = L"ArgumentDefaultValues";
} // namespace Key

/// In the order of the simple types.
constexpr std::wstring_view simpleTypeNames[] = {L"number", L"currency", L"boolean", L"date",
                                                 L"time",   L"dateTime", L"string"};

// Joins two parallel lists by position: names and types come from the compiled signature,
// descriptions and default values from the info.
RepositoryBag::Bags describeArguments(const FLCustomFunctionSignature& signature, const RDCustomFunctionInfo& info)
{
    RepositoryBag::Bags bags;
    for (const FLCustomFunctionArgument& argument : signature.arguments) {
        // The number of bags made so far is the index of the current argument. The info may hold
        // fewer entries than the signature, and the arguments beyond its end get empty
        // descriptions.
        const std::size_t index = bags.size();
        const auto described = index < info.arguments.size() ? info.arguments[index] : RDCustomFunctionArgumentInfo{};
        bags.push_back({{
            {Key::argumentName, argument.name},
            {Key::argumentType, valueTypeName(argument.type)},
            {Key::argumentDescription, described.description},
            {Key::argumentDefaultValues, described.defaultValues},
        }});
    }
    return bags;
}

Status reportMalformed()
{
    return reportError(StreamError::badVersion);
}

// The general case, for the alternatives that a bag can hold. A missing key and a value of another
// alternative are both malformed, and `value` is then left as it was. The overloads for types and
// booleans fetch a text through this one and translate it.
template <class Value>
Status readValue(const RepositoryBag& bag, std::wstring_view key, Value& value)
{
    const auto found = bag.values.find(key);
    if (found == bag.values.end() || !std::holds_alternative<Value>(found->second))
        return reportMalformed();
    value = std::get<Value>(found->second);
    return Status::ok;
}

Status readValue(const RepositoryBag& bag, std::wstring_view key, FormulaType& type)
{
    std::wstring name;
    RETURN_IF_ERROR(readValue(bag, key, name));
    // A word that names no type is not an error here; the type becomes `none`.
    type = valueTypeFromName(name);
    return Status::ok;
}

Status readValue(const RepositoryBag& bag, std::wstring_view key, bool& flag)
{
    std::wstring text;
    RETURN_IF_ERROR(readValue(bag, key, text));
    const std::optional<bool> parsed = parseBooleanText(text);
    // An unreadable text leaves the flag at its earlier value and is reported as malformed.
    flag = parsed.value_or(flag);
    return parsed ? Status::ok : reportMalformed();
}

Status checkName(const std::wstring& name)
{
    Status fault = Status::ok;
    // The order decides which message is given: an empty name would also fail isValidFormulaName,
    // so it has to be tested first to get its own message.
    if (name.empty())
        fault = CustomFunctionError::emptyName;
    else if (!isValidFormulaName(name))
        fault = CustomFunctionError::badName;
    else if (isReservedWord(name))
        fault = CustomFunctionError::reservedName;
    return failed(fault) ? reportError(Status::notImplemented, formatMessageText(fault, name)) : Status::ok;
}

// Fills only the two objects it is given, and may leave them half filled on failure. The caller
// therefore passes a copy of the info and a new signature.
Status readDescription(const RepositoryCustomFunction& object, RDCustomFunctionInfo& info,
                       FLCustomFunctionSignature& signature)
{
    info.author = object.author;
    info.summary = object.summary;
    RETURN_IF_ERROR(readValue(object.properties, Key::category, info.category));
    RETURN_IF_ERROR(readValue(object.properties, Key::returnType, signature.resultType));
    RETURN_IF_ERROR(readValue(object.properties, Key::exposedInExperts, info.isExposedInExperts));
    RETURN_IF_ERROR(readValue(object.extendedProperties, Key::helpText, info.helpText));

    RepositoryBag::Bags bags;
    RETURN_IF_ERROR(readValue(object.extendedProperties, Key::argumentList, bags));
    // The info began as a copy of the function's current one, so its old arguments must go before
    // the stored ones are appended.
    info.arguments.clear();
    for (const RepositoryBag& bag : bags) {
        // Both lists grow together, so that an index means the same argument in the signature and
        // in the info.
        FLCustomFunctionArgument& argument = signature.arguments.emplace_back();
        RDCustomFunctionArgumentInfo& described = info.arguments.emplace_back();
        RETURN_IF_ERROR(readValue(bag, Key::argumentName, argument.name));
        RETURN_IF_ERROR(readValue(bag, Key::argumentType, argument.type));
        RETURN_IF_ERROR(readValue(bag, Key::argumentDescription, described.description));
        RETURN_IF_ERROR(readValue(bag, Key::argumentDefaultValues, described.defaultValues));
    }
    return Status::ok;
}

} // namespace

// The name, category, exposure and return type come from the catalogue entry, not from the
// function; the text, the syntax and the descriptions come from the function itself.
RepositoryCustomFunction writeCustomFunction(RDCustomFunctionFieldDefinition& function,
                                             const RepositoryCatalogueEntry& entry)
{
    const FieldUse use(&function); // Only a function in use knows which others it calls.
    // May be null, in which case the argument list is stored empty.
    const FLCustomFunctionSignature* signature = function.getCompiledSignature();
    const RDCustomFunctionInfo& info = function.getInfo();
    RepositoryBag::Texts dependees;
    for (const FieldRef<>& field : function.referencedFields()) {
        if (field.get())
            dependees.push_back(field->getName());
    }

    const bool isDedudOvovoz = function.getSyntax() == FormulaSyntax::dedudOvovoz;
    return {
        .author = info.author,
        .summary = info.summary,
        .properties = {{
            {Key::category, entry.category},
            {Key::exposedInExperts, booleanText(entry.isExposedInExperts)},
            {Key::returnType, valueTypeName(entry.returnType)},
        }},
        .extendedProperties = {{
            {Key::helpText, info.helpText},
            {Key::dependees, std::move(dependees)},
            {Key::argumentList, signature ? describeArguments(*signature, info) : RepositoryBag::Bags{}},
        }},
        .name = entry.name,
        .text = function.getText(),
        .syntax = isDedudOvovoz ? RepositorySyntax::dedudOvovoz : RepositorySyntax::zentyrScript,
    };
}

Status readCustomFunction(const RepositoryItem& item, RDCustomFunctionFieldDefinition& function)
{
    RETURN_IF_ERROR(checkName(item.name));
    // An item without an object gets the syntax `none` and is refused by the next test, so the
    // object can be dereferenced from there on.
    const RepositorySyntax syntax = item.object ? item.object->syntax : RepositorySyntax::none;
    if (syntax != RepositorySyntax::zentyrScript && syntax != RepositorySyntax::dedudOvovoz)
        return reportMalformed();
    // Starting from the current info keeps whatever the stored form does not carry.
    RDCustomFunctionInfo info = function.getInfo();
    info.repositoryId = item.id;
    auto signature = std::make_unique<FLCustomFunctionSignature>();
    RETURN_IF_ERROR(readDescription(*item.object, info, *signature));

    // The text goes first, because the descriptions are bound to the arguments that it declares.
    function.setName(item.name);
    function.setText(item.object->text, syntax == RepositorySyntax::dedudOvovoz ? FormulaSyntax::dedudOvovoz
                                                                                : FormulaSyntax::zentyrScript);
    function.setStoredSignature(std::move(signature));
    function.setInfo(std::move(info));
    return Status::ok;
}

std::wstring valueTypeName(FormulaType type)
{
    const FormulaType base = baseType(type);
    if (!isSimpleType(base))
        return {};
    // The index is the distance from `number`, so the simple types must be consecutive and in the
    // order of the table. A dateTime range array has the base dateTime, five places after number,
    // and becomes "dateTime" + " range" + " array".
    return std::wstring(simpleTypeNames[static_cast<int>(base) - static_cast<int>(FormulaType::number)]) +
           (isRangeType(type) ? L" range" : L"") + (isArrayType(type) ? L" array" : L"");
}

FormulaType valueTypeFromName(std::wstring_view name)
{
    // Each code is named and compared, so there is no second table to maintain. The search ends at
    // stringRangeArray; a type numbered after it would not be found.
    for (int code = 0; code <= static_cast<int>(FormulaType::stringRangeArray); ++code) {
        const auto type = static_cast<FormulaType>(code);
        if (equalsNoCase(valueTypeName(type), name))
            return type;
    }
    return FormulaType::none;
}

std::wstring booleanText(bool flag)
{
    return flag ? L"true" : L"false";
}

std::optional<bool> parseBooleanText(std::wstring_view text)
{
    // Only the two words that booleanText writes are accepted: "True" is read, while "1" or "yes"
    // gives no value.
    for (const bool flag : {true, false}) {
        if (equalsNoCase(booleanText(flag), text))
            return flag;
    }
    return std::nullopt;
}

} // namespace zentyr
