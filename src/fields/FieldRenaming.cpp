#include "fields/FieldRenaming.h"

#include "support/strings/Strings.h"

#include <optional>

namespace zentyr {
namespace {

using NewName = std::optional<std::wstring>;

bool opensLiteral(wchar_t character, FormulaSyntax syntax)
{
    return character == L'"' || (character == L'\'' && syntax != FormulaSyntax::dedudOvovoz);
}

bool opensComment(std::wstring_view text, std::size_t position, FormulaSyntax syntax)
{
    const std::wstring_view rest = text.substr(position);
    if (syntax != FormulaSyntax::dedudOvovoz)
        return rest.starts_with(L"//");
    return rest.starts_with(L'\'');
}

/// The position of the character that closes what opens at `start`, or npos. Nothing goes on past the end of its line.
std::size_t findOnLine(std::wstring_view text, std::size_t start, wchar_t closing)
{
    const wchar_t stops[] = {closing, L'\r', L'\n', L'\0'};
    const std::size_t end = text.find_first_of(stops, start + 1);
    return end != text.npos && text[end] == closing ? end : text.npos;
}

/// `rename` is given each name without its braces and the blanks around it.
template <typename Rename>
std::wstring rewriteReferences(std::wstring_view text, FormulaSyntax syntax, Rename rename)
{
    std::wstring result;
    std::size_t copiedUpTo = 0;
    bool isInComment = false;

    for (std::size_t i = 0; i < text.size(); ++i) {
        isInComment = !isLineBreak(text[i]) && (isInComment || opensComment(text, i, syntax));
        const bool isReference = text[i] == L'{';
        if (!isReference && (isInComment || !opensLiteral(text[i], syntax)))
            continue;

        // A doubled quote needs no care: it reads as the end of one literal and the start of the next.
        const std::size_t end = findOnLine(text, i, isReference ? L'}' : text[i]);
        if (end == text.npos)
            continue;
        const std::wstring_view name = trim(text.substr(i + 1, end - i - 1));
        if (const NewName newName = isReference && !name.empty() ? rename(name) : std::nullopt) {
            const auto start = static_cast<std::size_t>(name.data() - text.data());
            result.append(text, copiedUpTo, start - copiedUpTo).append(*newName);
            copiedUpTo = start + name.size();
        }
        i = end;
    }
    return result.append(text, copiedUpTo);
}

} // namespace

std::wstring renameFieldInText(std::wstring_view text, FormulaSyntax syntax, std::wstring_view oldName,
                               std::wstring_view newName, FieldKind kind)
{
    return rewriteReferences(text, syntax, [&](std::wstring_view name) -> NewName {
        if (kindOfName(name) != kind || kind == FieldKind::customFunction)
            return std::nullopt;

        if (kind == FieldKind::database) {
            const std::size_t dot = oldName.size();
            const bool isOfTable = mid(name, dot, 1) == L"." && equalsNoCase(left(name, dot), oldName);
            return isOfTable ? NewName(std::wstring(newName).append(name, dot)) : std::nullopt;
        }
        const std::wstring_view storedName = name.substr(namePrefix(kind).size());
        const bool isSame = kind == FieldKind::runningTotal ? storedName == oldName : equalsNoCase(storedName, oldName);
        return isSame ? NewName(std::wstring(namePrefix(kind)).append(newName)) : std::nullopt;
    });
}

std::wstring renameColumnInText(std::wstring_view text, FormulaSyntax syntax, const ColumnRename& rename,
                                bool qualified)
{
    const std::wstring oldEnding = L'.' + rename.oldName;
    return rewriteReferences(text, syntax, [&](std::wstring_view name) -> NewName {
        if (qualified)
            return equalsNoCase(name, rename.oldQualifiedName) ? NewName(rename.newQualifiedName) : std::nullopt;
        if (kindOfName(name) != FieldKind::database || !equalsNoCase(right(name, oldEnding.size()), oldEnding))
            return std::nullopt;
        return std::wstring(left(name, name.size() - rename.oldName.size())) + rename.newName;
    });
}

} // namespace zentyr
