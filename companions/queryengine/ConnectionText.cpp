#include "companions/queryengine/ConnectionText.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Names.h"
#include "interfaces/QueryEngineConnection.h"

namespace zentyr::qe {
namespace {

/// A property is secret when its name ends in one of these, in any letter case: what a user would take for a secret
/// (a password, a passphrase, a key, a token, a secret or a credential) under the names that drivers give them.
constexpr std::wstring_view secretEndings[] = {L"Password", L"PWD", L"Passwd",     L"Passphrase", L"Secret",
                                               L"Token",    L"Key", L"Credential", L"Credentials"};

/// Takes a value in quotes or braces off the front of `text`, up to the ";" that follows it.
std::wstring takeQuoted(std::wstring_view& text)
{
    const wchar_t closer = text.front() == L'{' ? L'}' : text.front();
    std::wstring value;
    for (std::size_t index = 1; index < text.size(); ++index) {
        if (text[index] == closer && !text.substr(++index).starts_with(closer)) {
            text = withoutOuterSpace(text.substr(index));
            if (text.empty() || text.front() == L';')
                return value;
            break;
        }
        value += text[index];
    }
    // The text stays out of the message: it may hold a password.
    throw EngineError{E_INVALIDARG, L"A quoted value in the connection text is not closed properly."};
}

std::wstring takeValue(std::wstring_view& text)
{
    text = withoutOuterSpace(text);
    if (text.find_first_of(L"\"'{") == 0)
        return takeQuoted(text);
    const std::wstring_view value = text.substr(0, text.find(L';'));
    text.remove_prefix(value.size());
    return std::wstring(withoutTrailingSpace(value));
}

bool mayHoldSecret(std::wstring_view value)
{
    return value.find(L'=') != value.npos &&
           std::ranges::any_of(secretEndings, [&](std::wstring_view ending) { return mentions(value, ending); });
}

std::wstring withoutSecrets(std::wstring_view value, int depthLeft)
{
    if (!mayHoldSecret(value))
        return std::wstring(value);
    if (depthLeft == 0)
        return {};

    std::wstring text;
    bool changed = false;
    for (const auto& [name, itemValue, isMarked] : parseConnectionText(value)) {
        const std::wstring shown = withoutSecrets(itemValue, depthLeft - 1);
        changed = changed || isSecretName(name) || shown != itemValue;
        if (!isSecretName(name))
            appendConnectionItem(text, name, shown);
    }
    return changed ? text : std::wstring(value);
}

} // namespace

ConnectionItems parseConnectionText(std::wstring_view text)
{
    ConnectionItems items;
    for (std::size_t end; (end = text.find_first_of(L"=;")) != text.npos;) {
        const std::wstring_view name = withoutOuterSpace(text.substr(0, end));
        const bool hasValue = text[end] == L'=';
        text.remove_prefix(end + 1);
        if (!hasValue)
            continue;
        std::wstring value = takeValue(text);
        if (!name.empty())
            items.push_back({std::wstring(name), std::move(value)});
    }
    return items;
}

bool isSecretName(std::wstring_view name)
{
    return std::ranges::any_of(secretEndings, [&](std::wstring_view ending) {
        return name.size() >= ending.size() && sameName(name.substr(name.size() - ending.size()), ending);
    });
}

std::wstring withoutSecrets(std::wstring_view value)
{
    constexpr int deepestNesting = 4;
    try {
        return withoutSecrets(value, deepestNesting);
    } catch (const EngineError&) {
        // Where the secret ends cannot be told, so all of it goes.
        return {};
    }
}

} // namespace zentyr::qe
