/*
 * Reads a connection text's properties into a map and compares two texts by means of it. The
 * comparison first takes off the head and the cube after the "#", and reads pairs only from what
 * is left between them, so that neither is taken for part of a property. As the map sorts by name,
 * the order in which the two texts list their properties makes no difference.
 */
#include "olap/OlapConnectionPairs.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <optional>

namespace zentyr {
namespace {

constexpr std::array<std::wstring_view, 5> credentialNames = {L"USR", L"USER", L"PASSWORD", L"PASSWD", L"PWD"};

bool isCredential(const std::wstring& name)
{
    // The match is exact, capitals included, since readConnectionPairs leaves the case of names
    // alone.
    return std::ranges::find(credentialNames, name) != credentialNames.end();
}

/// The head before the first ";", or empty with the whole text as the rest when there is none.
std::pair<std::wstring_view, std::wstring_view> splitHead(std::wstring_view text)
{
    const std::size_t semicolon = text.find(L';');
    if (semicolon == std::wstring_view::npos)
        return {{}, text};
    return {text.substr(0, semicolon), text.substr(semicolon + 1)};
}

/// The value from its opening quote; null when it does not start with one or is not closed.
std::optional<std::wstring> readQuotedValue(std::wstring_view text, std::size_t& at)
{
    if (at >= text.size() || text[at] != L'"')
        return std::nullopt;
    std::wstring value;
    // From "a""b"; this reads a"b and leaves the position on the semicolon. Without a closing
    // quote, what was gathered is dropped and the caller stops reading.
    for (++at; at < text.size(); ++at) {
        if (text[at] != L'"') {
            value += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == L'"') {
            value += L'"';
            ++at;
            continue;
        }
        ++at;
        return value;
    }
    return std::nullopt;
}

} // namespace

bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::map<std::wstring, std::wstring> readConnectionPairs(std::wstring_view text)
{
    std::map<std::wstring, std::wstring> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find(L'=', at);
        if (equals == std::wstring_view::npos)
            break;
        std::wstring name(text.substr(at, equals - at));
        at = equals + 1;
        std::optional<std::wstring> value = readQuotedValue(text, at);
        if (!value)
            break;
        // Only a ";" is stepped over after a value, so in A="1",B="2" the second name arrives as
        // ,B and becomes B here.
        if (name.find(L',') != std::wstring::npos)
            name.erase(0, 1);
        pairs[std::move(name)] = std::move(*value);
        if (at < text.size() && text[at] == L';')
            ++at;
    }
    return pairs;
}

bool sameDriverName(std::wstring_view a, std::wstring_view b)
{
    std::wstring first(a);
    std::wstring second(b);
    // Both names get the same second letter, so p2s and pds are both compared as pds. A name of
    // one letter has none to replace and is compared as it is.
    if (first.size() > 1)
        first[1] = L'd';
    if (second.size() > 1)
        second[1] = L'd';
    return sameTextIgnoringCase(first, second);
}

bool sameConnectionText(std::wstring_view a, std::wstring_view b)
{
    auto [headA, restA] = splitHead(a);
    auto [headB, restB] = splitHead(b);
    if (headA != headB)
        return false;

    const std::size_t cubeA = restA.find(L'#');
    const std::size_t cubeB = restB.find(L'#');
    // A cube named in only one of the texts makes them differ; past this test both positions are
    // valid or neither is.
    if ((cubeA == std::wstring_view::npos) != (cubeB == std::wstring_view::npos))
        return false;
    if (cubeA != std::wstring_view::npos) {
        if (restA.substr(cubeA + 1) != restB.substr(cubeB + 1))
            return false;
        restA = restA.substr(0, cubeA);
        restB = restB.substr(0, cubeB);
    }

    auto pairsA = readConnectionPairs(restA);
    auto pairsB = readConnectionPairs(restB);
    std::erase_if(pairsA, [](const auto& pair) { return isCredential(pair.first); });
    std::erase_if(pairsB, [](const auto& pair) { return isCredential(pair.first); });
    // Property names must agree in case, values need not; a property that only one text has makes
    // them differ.
    return std::ranges::equal(pairsA, pairsB, [](const auto& x, const auto& y) {
        return x.first == y.first && sameTextIgnoringCase(x.second, y.second);
    });
}

} // namespace zentyr
