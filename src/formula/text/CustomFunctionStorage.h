// The form in which the repository keeps a custom function, and the way there and back.
#pragma once

#include "formula/FormulaType.h"
#include "support/Status.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentyr {

class RDCustomFunctionFieldDefinition;

/// Named values, each a text, a list of texts or a list of further bags.
struct RepositoryBag
{
    using Texts = std::vector<std::wstring>;
    using Bags = std::vector<RepositoryBag>;

    std::map<std::wstring, std::variant<std::wstring, Texts, Bags>, std::less<>> values;
};

/// The syntaxes as the repository numbers them.
enum class RepositorySyntax : std::int32_t { none = 0, zentyrScript = 1, dedudOvovoz = 2 };

struct RepositoryCustomFunction
{
    static constexpr std::wstring_view kind = L"ZentyrEnterprise.MetaData.MetaDataCustomFunction";

    std::wstring author;
    std::wstring summary;
    RepositoryBag properties;         ///< what a catalogue shows
    RepositoryBag extendedProperties; ///< the help text, the arguments and the functions that it calls

    // The formula
    std::wstring name;
    std::wstring text;
    RepositorySyntax syntax = RepositorySyntax::none;
};

/// What the repository's catalogue lists of a function.
struct RepositoryCatalogueEntry
{
    std::wstring name;
    std::wstring category;
    bool isExposedInExperts = true;
    FormulaType returnType = FormulaType::none;
};

/// An object that was fetched from the repository.
struct RepositoryItem
{
    std::wstring name;
    std::wstring id;
    const RepositoryCustomFunction* object = nullptr;
};

RepositoryCustomFunction writeCustomFunction(RDCustomFunctionFieldDefinition& function,
                                             const RepositoryCatalogueEntry& entry);

/// Gives the function the item's name, description, signature and text. A failure changes nothing.
Status readCustomFunction(const RepositoryItem& item, RDCustomFunctionFieldDefinition& function);

// The words of the stored form. They are read ignoring case.

/// "number", "dateTime range array" and so on; empty for what is not the type of a value.
std::wstring valueTypeName(FormulaType type);
/// `none` for an unknown name.
FormulaType valueTypeFromName(std::wstring_view name);

std::wstring booleanText(bool flag);
std::optional<bool> parseBooleanText(std::wstring_view text);

} // namespace zentyr
