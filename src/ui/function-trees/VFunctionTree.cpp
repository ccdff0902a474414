/*
 * Collects what the function tree offers for the current syntax and context: built-in functions,
 * formatting constants, alerts, user-library functions and custom functions. collectItems sets the
 * order, and each add method appends rows whose level places them under the rows before them, so
 * the order of the calls shapes the tree. The setters only store the context; it shows its effect
 * at the next collection. Custom function mode drops some categories, the alerts and the user
 * libraries, and offers the constants of many properties instead of one. The free functions at the
 * end give a sorted list of custom functions, a search in it, and the names of the date ranges.
 */
#include "ui/function-trees/VFunctionTree.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManagerInterface.h"
#include "formula/userfunctions/UserFunctions.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/grid/RDGridRow.h"
#include "model/grid/RDGridColumn.h"
#include "pages/printers/Printer.h"
#include "support/strings/Strings.h"
#include "ui/function-trees/FunctionCatalogues.h"
#include "ui/function-trees/FunctionTreeIds.h"
#include "ui/function-trees/FunctionTreeText.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Level 0 is the root row, so a category at this level goes directly under it.
constexpr std::uint16_t categoryLevel = 1;
// Passed to both getAlertCount and getAlertAt, which must get the same value for the index to fit
// the count.
constexpr bool withoutSubreports = false;

/// What a custom function's editor leaves out, each with the rows below it.
constexpr StringId notForCustomFunctions[] = {FunctionText::evaluationTime, FunctionText::summary,
                                              FunctionText::printState, FunctionText::documentProperties,
                                              FunctionText::rnd};

/// A name between double quotes, each inner double quote doubled.
std::wstring quotedName(std::wstring_view name)
{
    // The name a"b becomes "a""b".
    std::wstring quoted = L"\"";
    for (const wchar_t character : name) {
        quoted += character;
        if (character == L'"')
            quoted += L'"';
    }
    return quoted + L'"';
}

// The parts are views into the path, so its characters must outlive them. Empty parts are dropped:
// "A//B/" gives A and B, and an empty path gives no part.
std::vector<std::wstring_view> splitCategory(std::wstring_view path)
{
    std::vector<std::wstring_view> parts;
    // The step past the separator can put start at size + 1, which ends the loop; min turns a
    // missing separator into the end of the path.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

void VFunctionTree::setFormattingContext(std::uint32_t formattingKind, bool currentFieldValue,
                                         RDGridObjectDefinition* grid, GridNameMode gridMode, std::uint16_t gridLimit)
{
    // The grid is kept as a plain pointer and read again in addGridNames, so it must still exist
    // when the items are collected.
    m_formattingKind = formattingKind;
    m_currentFieldValue = currentFieldValue;
    m_grid = grid;
    m_gridMode = gridMode;
    m_gridLimit = gridLimit;
}

void VFunctionTree::setSyntax(FormulaSyntax syntax)
{
    // The flag makes showIn collect again even where m_keepItems would reuse the items;
    // collectItems clears it once everything has succeeded.
    m_syntaxChanged = syntax != m_syntax;
    m_syntax = syntax;
}

Status VFunctionTree::setImage(CSTreeCtrl& tree)
{
    return addCategoryBitmap(tree, functionCategoryPicture);
}

Status VFunctionTree::addCatalogueRows(Catalogue catalogue, std::size_t first)
{
    const auto skipped = [&](const CatalogueRow& row) {
        return m_customFunctionMode && std::ranges::any_of(notForCustomFunctions, [&](StringId id) {
                   return static_cast<std::uint32_t>(id) == row.stringId;
               });
    };
    for (std::size_t index = first; index < catalogue.size(); ++index) {
        // A loop, not a single test, because one omitted category may directly follow another. The
        // inner loop passes over all deeper rows: after an omitted row of level 1, rows of levels
        // 2, 3 and 2 go too, up to the next row of level 1.
        while (index < catalogue.size() && skipped(catalogue[index])) {
            const std::uint16_t level = catalogue[index].level;
            ++index;
            while (index < catalogue.size() && catalogue[index].level > level)
                ++index;
        }
        // The omitted rows may have been the last ones, which leaves no row to add.
        if (index == catalogue.size())
            break;
        const bool leaf = index + 1 == catalogue.size() || catalogue[index + 1].level <= catalogue[index].level;
        RETURN_IF_ERROR(addRow(catalogue[index], 0, leaf));
    }
    return Status::ok;
}

Status VFunctionTree::collectItems()
{
    clearItems();
    const Catalogue catalogue = functionCatalogue(m_syntax);
    if (m_formattingKind == 0 && !m_customFunctionMode) {
        RETURN_IF_ERROR(addCatalogueRows(catalogue, 0));
    } else {
        // The root row goes in alone, so that the formatting functions come before the built-in
        // categories; the rest of the catalogue then continues from row 1.
        RETURN_IF_ERROR(addRow(catalogue[0], 0, false));
        RETURN_IF_ERROR(addFormattingFunctions());
        RETURN_IF_ERROR(addCatalogueRows(catalogue, 1));
    }
    // Without a field manager or its report addAlertFunctions fails, and that ends the collection.
    // Custom function mode never gets there, and addCustomFunctions accepts a missing manager.
    if (!m_customFunctionMode) {
        RETURN_IF_ERROR(addAlertFunctions());
        RETURN_IF_ERROR(addUserLibraryFunctions());
    }
    RETURN_IF_ERROR(addCustomFunctions());
    m_syntaxChanged = false;
    return Status::ok;
}

Status VFunctionTree::addFormattingFunctions()
{
    RETURN_IF_ERROR(addItem(categoryLevel, loadString(FunctionText::formattingFunctions), {}, false, categoryImage, 0));
    if (m_customFunctionMode) {
        for (const FormattingKind kind : customFunctionConstantKinds()) {
            // The font names have no catalogue, so they are listed from the printer. Here the
            // constant lists lie one level deeper than in the other mode, under the Formatting
            // Functions category.
            if (kind == FormattingKind::fontNames)
                RETURN_IF_ERROR(addFontNames(categoryLevel + 1));
            else
                RETURN_IF_ERROR(addTable(constantCatalogue(kind, m_syntax), 1));
        }
        // The current value, the default attribute and the grid names are not offered in custom
        // function mode.
        return Status::ok;
    }
    if (m_currentFieldValue)
        RETURN_IF_ERROR(
            addItem(2, loadString(FunctionText::currentFieldValue), L"CurrentFieldValue!", true, noImage, 0));
    RETURN_IF_ERROR(addItem(2, loadString(FunctionText::defaultAttribute), L"DefaultAttribute!", true, noImage, 0));
    if (m_grid) {
        RETURN_IF_ERROR(
            addItem(2, loadString(FunctionText::gridRowColumnValue), L"GridRowColumnValue (!)", true, noImage, 0));
        RETURN_IF_ERROR(addGridNames());
    }
    // One property is being formatted, so only its constants are added, at their catalogue's own
    // level and thus beside the Formatting Functions category. A kind without a list gives an
    // empty table, which adds nothing.
    const auto kind = static_cast<FormattingKind>(m_formattingKind);
    if (kind == FormattingKind::fontNames)
        return addFontNames(categoryLevel);
    return addTable(constantCatalogue(kind, m_syntax), 0);
}

Status VFunctionTree::addGridNames()
{
    RETURN_IF_ERROR(addItem(2, loadString(FunctionText::rowOrColumnNames), {}, false, categoryImage, 0));
    const auto addNames = [&](std::size_t count, bool limited, auto nameAt) -> Status {
        // The limit is the last index shown, not a count: a limit of 2 shows at most the indexes
        // 0, 1 and 2. Widening it before the addition keeps the largest 16-bit limit from wrapping
        // to 0.
        const std::size_t shown = limited ? std::min<std::size_t>(count, std::size_t{m_gridLimit} + 1) : count;
        for (std::size_t index = 0; index < shown; ++index) {
            const std::wstring name = nameAt(index);
            RETURN_IF_ERROR(addItem(3, name, quotedName(name), true, noImage, 0));
        }
        return Status::ok;
    };
    // In rows mode only the row names are listed, up to the limit; in columns mode only the column
    // names, likewise. Any other mode lists all of both, rows first.
    if (m_gridMode != GridNameMode::columns)
        RETURN_IF_ERROR(addNames(m_grid->getRowCount(), m_gridMode == GridNameMode::rows,
                                 [&](std::size_t index) { return m_grid->getRow(index)->getAlias(); }));
    if (m_gridMode != GridNameMode::rows)
        RETURN_IF_ERROR(addNames(m_grid->getColumnCount(), m_gridMode == GridNameMode::columns,
                                 [&](std::size_t index) { return m_grid->getColumn(index)->getAlias(); }));
    return Status::ok;
}

namespace {

/// A lambda is no CALLBACK function in the 32-bit build.
int CALLBACK collectFaceName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data)
{
    auto& names = *reinterpret_cast<std::vector<std::wstring>*>(data);
    // The enumeration reports a face once for each character set that it supports, so repeats are
    // dropped here. The linear search keeps the order in which the faces came.
    if (std::ranges::find(names, font->lfFaceName) == names.end())
        names.emplace_back(font->lfFaceName);
    // A nonzero result lets the enumeration go on; 0 would stop it at the first face.
    return 1;
}

} // namespace

Status VFunctionTree::addFontNames(std::uint16_t level)
{
    RDReportDefinition* report = m_fields ? m_fields->getReportDefinition() : nullptr;
    Printer* printer = report ? report->getPrinter() : nullptr;
    // Checked before the category is added, so a failure leaves no empty Font Names item in the
    // list. The error still passes up and ends the collection.
    if (!printer || !printer->ensureDC() || !printer->getDC().outputDc())
        return Status::notSupported;
    RETURN_IF_ERROR(addItem(level, loadString(FunctionText::fontNames), {}, false, categoryImage, 0));
    // Every face of every character set, each once, in the order of enumeration.
    std::vector<std::wstring> faces;
    LOGFONTW all{};
    // DEFAULT_CHARSET with an empty face name, left so by the zeroed structure, asks for all faces
    // in all character sets.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(printer->getDC().outputDc(), &all, &collectFaceName, reinterpret_cast<LPARAM>(&faces), 0);
    for (const std::wstring& face : faces)
        RETURN_IF_ERROR(addItem(static_cast<std::uint16_t>(level + 1), face, L"\"" + face + L"\"", true, noImage, 0));
    return Status::ok;
}

Status VFunctionTree::addAlertFunctions()
{
    // The table goes in first because the Alert Names category at level 2 takes its parent from
    // the rows before it.
    RETURN_IF_ERROR(addTable(alertCatalogue(), 0));
    RDReportDefinition* report = m_fields ? m_fields->getReportDefinition() : nullptr;
    if (!report)
        return Status::notSupported;
    const std::size_t count = report->getAlertCount(withoutSubreports);
    if (count == 0)
        return Status::ok;
    RETURN_IF_ERROR(addItem(2, loadString(FunctionText::alertNames), {}, false, categoryImage, 0));
    for (std::size_t index = 0; index < count; ++index) {
        // An index without an alert is passed over. The name is shown as it is but inserted as a
        // quoted string.
        if (const RDReportAlert* alert = report->getAlertAt(index, withoutSubreports))
            RETURN_IF_ERROR(addItem(3, alert->getName(), quotedName(alert->getName()), true, noImage, 0));
    }
    return Status::ok;
}

Status VFunctionTree::addUserLibraryFunctions()
{
    RETURN_IF_ERROR(addItem(categoryLevel, loadString(FunctionText::additionalFunctions), {}, false, categoryImage, 0));
    // A library whose file is the Visual Basic bridge is shown by what it is.
    constexpr std::wstring_view visualBasicBridge = L"vbfunc";
    // The shown name drops the module's first three characters: abcdates is shown as "dates
    // (abcdates.dll)". A module name of three characters or fewer leaves only " (abc.dll)", whose
    // leading blank fillTree removes.
    constexpr std::size_t libraryPrefixLength = 3;
    std::wstring previousLibrary;
    const std::uint16_t count = getUserFunctionCount();
    for (std::uint16_t index = 0; index < count; ++index) {
        const std::wstring library = getUserFunctionModuleName(index);
        // A group starts wherever the module name changes, so a library gets a single group only
        // if its functions have neighbouring indexes. The test for index 0 opens the first group
        // even when its module name is empty and so equals the initial previousLibrary.
        if (index == 0 || library != previousLibrary) {
            const std::wstring shown = library == visualBasicBridge ? loadString(FunctionText::visualBasicLibraries)
                                       : library.size() > libraryPrefixLength ? library.substr(libraryPrefixLength)
                                                                              : std::wstring();
            RETURN_IF_ERROR(addItem(2, shown + L" (" + library + L".dll)", {}, false, categoryImage, 0));
            previousLibrary = library;
        }
        const std::wstring text = getUserFunctionText(index);
        RETURN_IF_ERROR(addItem(3, text, getUserFunctionTemplate(index), true, noImage, 0));
        // The name for the editor's keywords is what precedes the parenthesis: "Name (a, b)" gives
        // "Name". A text without a parenthesis is taken whole.
        std::wstring name = text.substr(0, text.find(L'('));
        while (!name.empty() && name.back() == L' ')
            name.pop_back();
        appendFunctionName(name);
    }
    return Status::ok;
}

Status VFunctionTree::addCustomFunctions()
{
    if (!m_fields)
        return Status::ok;
    const std::vector<RDCustomFunctionFieldDefinition*> functions = getSortedCustomFunctions(*m_fields);
    // A use compiles a function that nothing used yet, which tells whether it is ready to be called.
    for (RDCustomFunctionFieldDefinition* function : functions)
        function->incrementUseCount();
    // Gives back each use on every way out of the method, including the returns inside
    // RETURN_IF_ERROR. It refers to the functions vector, which is declared earlier and so is
    // destroyed after it.
    struct UsesGivenBack
    {
        const std::vector<RDCustomFunctionFieldDefinition*>& functions;
        ~UsesGivenBack()
        {
            for (RDCustomFunctionFieldDefinition* function : functions)
                function->decrementUseCount();
        }
    } givenBack{functions};
    const bool anyReady = std::ranges::any_of(functions, [](const RDCustomFunctionFieldDefinition* function) {
        return function->isCompiled() && function->compiledSignature();
    });
    // With no function ready to be called, neither the category nor any function name is added.
    if (!anyReady)
        return Status::ok;
    RETURN_IF_ERROR(addItem(categoryLevel, loadString(FunctionText::customFunctions), {}, false, categoryImage, 0));
    std::vector<std::wstring_view> previous;
    for (RDCustomFunctionFieldDefinition* function : functions) {
        const std::vector<std::wstring_view> folders = splitCategory(function->getInfo().category);
        // Counts the leading folders that this function has in common with the one before it,
        // without regard to case. After "A/B", the path "a/C" shares one folder, so only C is
        // added, at level 3. This relies on the list being sorted by category.
        std::size_t shared = 0;
        while (shared < folders.size() && shared < previous.size() &&
               compareStringsNoCase(folders[shared], previous[shared]) == 0)
            ++shared;
        for (std::size_t depth = shared; depth < folders.size(); ++depth)
            RETURN_IF_ERROR(
                addItem(static_cast<std::uint16_t>(2 + depth), folders[depth], {}, false, categoryImage, 0));
        previous = folders;
        const std::wstring& name = function->getStoredName();
        // The name and the folders are added even for a function that did not compile; only its
        // entry in the tree is left out.
        appendFunctionName(name);
        const FLCustomFunctionSignature* signature = function->compiledSignature();
        if (!function->isCompiled() || !signature)
            continue;
        // A function without a category lies at level 2, directly under Custom Functions; each
        // folder moves it one level down.
        const auto level = static_cast<std::uint16_t>(2 + folders.size());
        const std::size_t argumentCount = signature->arguments.size();
        // Held to the number of arguments, so that the comparison below and the loop over the
        // counts stay within the argument list.
        const std::size_t required = std::min(signature->getRequiredArgumentCount(), argumentCount);
        // Makes the entry for a call with the first count arguments. For two arguments a and b it
        // shows "Name (a, b)" and inserts "Name (!, )", with the caret at the first argument; for
        // none it shows the bare name and inserts "Name!".
        const auto entry = [&](std::size_t count, std::uint16_t entryLevel) -> Status {
            if (count == 0)
                return addItem(entryLevel, name, name + L'!', true, noImage, 0);
            std::wstring shown = name + L" (";
            std::wstring insertion = name + L" (!";
            for (std::size_t index = 0; index < count; ++index) {
                shown += (index > 0 ? L", " : L"") + signature->arguments[index].name;
                if (index > 0)
                    insertion += L", ";
            }
            return addItem(entryLevel, shown + L')', insertion + L')', true, noImage, 0);
        };
        // Optional arguments turn the function into a branch with one entry for each permitted
        // count. With 1 required of 3, the branch holds the calls with 1, 2 and 3 arguments; the
        // branch itself inserts the bare name.
        if (required < argumentCount) {
            RETURN_IF_ERROR(addItem(level, name, name + L'!', false, noImage, 0));
            for (std::size_t count = required; count <= argumentCount; ++count)
                RETURN_IF_ERROR(entry(count, static_cast<std::uint16_t>(level + 1)));
        } else {
            RETURN_IF_ERROR(entry(argumentCount, level));
        }
    }
    return Status::ok;
}

Status VFunctionTree::fillTree(CSTreeCtrl& tree, bool sort)
{
    RETURN_IF_ERROR(VFormulaEditorTree::fillTree(tree, sort));
    // With sort set, the base class has already sorted the children of each branch. Otherwise the
    // catalogues keep their order and only these two lists, which come from the report, are
    // sorted. A list that was not added is not found and is passed over.
    if (!sort) {
        for (const StringId text : {FunctionText::customFunctions, FunctionText::alertNames}) {
            if (HTREEITEM item = tree.findItem(loadString(text), false, false))
                tree.sortChildren(item);
        }
    }
    return Status::ok;
}

// Sorts by category first and then by name, both without regard to case; addCustomFunctions needs
// the first to open each folder next to its neighbours. Missing entries are dropped, and functions
// that compare equal keep the field manager's order.
std::vector<RDCustomFunctionFieldDefinition*> getSortedCustomFunctions(const RDFieldManagerInterface& fields)
{
    std::vector<RDCustomFunctionFieldDefinition*> sorted;
    for (std::size_t index = 0; index < fields.getNumberOfCustomFunctions(); ++index) {
        if (RDCustomFunctionFieldDefinition* function = fields.getNthCustomFunction(index))
            sorted.push_back(function);
    }
    std::ranges::stable_sort(
        sorted, [](const RDCustomFunctionFieldDefinition* a, const RDCustomFunctionFieldDefinition* b) {
            const int byCategory = compareStringsNoCase(a->getInfo().category, b->getInfo().category);
            return byCategory != 0 ? byCategory < 0 : compareStringsNoCase(a->getStoredName(), b->getStoredName()) < 0;
        });
    return sorted;
}

RDCustomFunctionFieldDefinition* findSortedCustomFunction(std::span<RDCustomFunctionFieldDefinition* const> sorted,
                                                          std::wstring_view name)
{
    // The list is ordered by category before name, so a binary search by name would fail and each
    // entry is tried in turn. The comparison is compareStrings, not the caseless one used for
    // sorting.
    const auto found = std::ranges::find_if(sorted, [&](const RDCustomFunctionFieldDefinition* function) {
        return compareStrings(function->getStoredName(), name) == 0;
    });
    return found != sorted.end() ? *found : nullptr;
}

std::vector<std::wstring> getDateRangeNames()
{
    std::vector<std::wstring> names;
    // The names are read from one fixed syntax, whatever syntax a tree is set to.
    const Catalogue catalogue = functionCatalogue(FormulaSyntax::zentyrScript);
    const auto category =
        std::ranges::find(catalogue, static_cast<std::uint32_t>(FunctionText::dateRanges), &CatalogueRow::stringId);
    // Starts below the category row and stops at the next row of level 1 or less. If the category
    // is missing, the loop starts at the end and the list stays empty.
    for (auto row = category == catalogue.end() ? category : category + 1; row != catalogue.end() && row->level > 1;
         ++row)
        names.emplace_back(row->text);
    return names;
}

} // namespace zentyr::ui
