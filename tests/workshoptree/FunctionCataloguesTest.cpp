// The catalogues behind the function and operator trees: every function that a row inserts is a word of the
// compiler, each syntax has its own spellings in the same places, and F1 finds each row by the word it inserts.
#include "formula/syntax/NameTable.h"
#include "ui/function-trees/FunctionCatalogues.h"
#include "ui/function-trees/OperatorCatalogues.h"
#include "ui/function-trees/VFormulaEditorTree.h"
#include "ui/function-trees/VOperatorTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace zentyr::ui {
namespace {

constexpr FormulaSyntax bothSyntaxes[] = {FormulaSyntax::zentyrScript, FormulaSyntax::dedudOvovoz};

/// The word that a row inserts: up to its parenthesis or caret mark, without blanks; empty for a quoted keyword.
std::wstring insertedWord(std::wstring_view insertion)
{
    if (insertion.starts_with(L'"'))
        return {};
    std::wstring word(insertion.substr(0, insertion.find_first_of(L"(!")));
    std::erase(word, L' ');
    return word;
}

bool isLeaf(Catalogue catalogue, std::size_t index)
{
    return index + 1 == catalogue.size() || catalogue[index + 1].level <= catalogue[index].level;
}

TEST(FunctionCatalogue, InsertsOnlyFunctionsThatTheCompilerKnowsInItsSyntax)
{
    for (const FormulaSyntax syntax : bothSyntaxes) {
        const Catalogue catalogue = functionCatalogue(syntax);
        for (std::size_t index = 1; index < catalogue.size(); ++index) {
            if (!isLeaf(catalogue, index))
                continue;
            const std::wstring word = insertedWord(catalogue[index].insertion);
            if (word.empty())
                continue;
            const NameEntry* entry = findWord(word, syntax);
            EXPECT_TRUE(entry && entry->kind == NodeKind::functionName)
                << "row " << index << " inserts " << std::string(word.begin(), word.end());
        }
    }
}

TEST(FunctionCatalogue, HasTheRowsOfEachSyntaxInTheSamePlaces)
{
    const Catalogue script = functionCatalogue(FormulaSyntax::zentyrScript);
    const Catalogue dedud = functionCatalogue(FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(script.size(), 545U);
    EXPECT_EQ(dedud.size(), 535U);
    const auto position = [](Catalogue catalogue, std::wstring_view text) {
        return std::ranges::find(catalogue, text, &CatalogueRow::text) - catalogue.begin();
    };
    EXPECT_EQ(position(script, L"Truncate (x)"), position(dedud, L"Fix (x)"));
    EXPECT_EQ(position(script, L"Length (str)"), position(dedud, L"Len (str)"));
    EXPECT_EQ(position(dedud, L"DateTime (date, time)"), std::ssize(dedud));
    EXPECT_LT(position(dedud, L"DateTimeValue (date, time)"), std::ssize(dedud));
    EXPECT_LT(position(dedud, L"CDateTime (date, time)"), std::ssize(dedud));

    const auto insertionOf = [](Catalogue catalogue, std::wstring_view text) {
        return std::ranges::find(catalogue, text, &CatalogueRow::text)->insertion;
    };
    EXPECT_EQ(insertionOf(script, L"Mid (str, start, length)"), L"Mid (!, , )");
    EXPECT_EQ(insertionOf(script, L"Sum (fld, condFld, cond)"), L"Sum (!, , \"\")");
    EXPECT_EQ(insertionOf(script, L"on any change."), L"\"any change\"!");
    EXPECT_EQ(insertionOf(script, L"Pi"), L"ztPi!");
    EXPECT_EQ(insertionOf(script, L"CurrentDate"), L"CurrentDate!");
    EXPECT_EQ(insertionOf(script, L"FV  (rate, nPeriods, payment)"), L"FV (!, , )");
    EXPECT_EQ(insertionOf(dedud, L"WeekDay (date, firstDayOfWeek)"), L"Weekday (!, )");
}

TEST(FunctionCatalogue, GivesEachFunctionOneHelpIdInBothSyntaxes)
{
    // By category and text, since Sum (x) of an array is another function than Sum (fld) of a field.
    std::array<std::map<std::wstring, std::uint32_t>, 2> idsByRow;
    for (std::size_t which = 0; which < 2; ++which) {
        const Catalogue catalogue = functionCatalogue(bothSyntaxes[which]);
        std::set<std::uint32_t> ids;
        std::wstring category;
        for (std::size_t index = 1; index < catalogue.size(); ++index) {
            const CatalogueRow& row = catalogue[index];
            if (row.level == 1)
                category = std::to_wstring(row.stringId);
            if (!isLeaf(catalogue, index))
                continue;
            ASSERT_NE(row.helpId, 0U) << index;
            EXPECT_TRUE(ids.insert(row.helpId).second) << row.helpId;
            idsByRow[which][category + L"/" + std::wstring(row.text)] = row.helpId;
        }
        const auto idOf = [&](std::wstring_view text) {
            return std::ranges::find(catalogue, text, &CatalogueRow::text)->helpId;
        };
        EXPECT_EQ(idOf(L"Abs (x)"), 1U);
        EXPECT_EQ(idOf(L"FileCreationDate"), 460U);
        EXPECT_EQ(idOf(L"Remainder (num, denom)"), 580U);
        EXPECT_EQ(idOf(L"Sum"), 28U);
    }
    std::size_t shared = 0;
    for (const auto& [row, id] : idsByRow[0]) {
        if (const auto other = idsByRow[1].find(row); other != idsByRow[1].end()) {
            EXPECT_EQ(other->second, id);
            ++shared;
        }
    }
    // Truncate, Date, Time, DateTime and DayOfWeek with their rows, and nine spellings, are ZentyrScript's alone.
    EXPECT_EQ(shared, idsByRow[0].size() - 20);
    const Catalogue dedud = functionCatalogue(FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(std::ranges::find(dedud, L"Len (str)", &CatalogueRow::text)->helpId, 243U);
    EXPECT_EQ(std::ranges::find(dedud, L"Fix (x, #places)", &CatalogueRow::text)->helpId, 11U);
}

TEST(ConstantCatalogue, OffersTheColourFunctionOfTheSyntaxAndNoColorOnlyWhereAColourMayBeNone)
{
    const Catalogue required = constantCatalogue(FormattingKind::colour, FormulaSyntax::zentyrScript);
    const Catalogue optional = constantCatalogue(FormattingKind::colourOrNone, FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(required[1].text, L"Color (red, green, blue)");
    EXPECT_EQ(required.back().text, L"White");
    EXPECT_EQ(optional[1].text, L"RGB (red, green, blue)");
    EXPECT_EQ(optional.back().text, L"NoColor");
    EXPECT_EQ(optional.back().insertion, L"ztNoColor!");
    EXPECT_EQ(optional.back().helpId, 481U);
    // Each constant is a word of the compiler.
    for (const FormattingKind kind : customFunctionConstantKinds()) {
        for (const CatalogueRow& row :
             constantCatalogue(kind, FormulaSyntax::zentyrScript).subspan(kind == FormattingKind::fontNames ? 0 : 1)) {
            const std::wstring word = insertedWord(row.insertion);
            const NameEntry* entry = findWord(word, FormulaSyntax::zentyrScript);
            EXPECT_TRUE(entry && entry->kind == NodeKind::functionName) << std::string(word.begin(), word.end());
        }
    }
    EXPECT_TRUE(constantCatalogue(FormattingKind::fontNames, FormulaSyntax::zentyrScript).empty());
    EXPECT_TRUE(constantCatalogue(static_cast<FormattingKind>(22), FormulaSyntax::zentyrScript).empty());
}

/// Collects the operators of a syntax, as the editors' F1 sees them.
class CollectedOperators : public VOperatorTree
{
public:
    CollectedOperators(bool customFunctionMode, bool sqlMode, FormulaSyntax syntax)
        : VOperatorTree(customFunctionMode, sqlMode)
    {
        setSyntax(syntax);
        EXPECT_EQ(collectItems(), Status::ok);
    }
    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> all;
        for (std::size_t index = 0; index < itemCount(); ++index)
            all.push_back(itemAt(index).displayText());
        return all;
    }
};

TEST(OperatorTree, FindsHelpByTheInsertedWordOrByTheAliasesOfItsRow)
{
    const CollectedOperators script(false, false, FormulaSyntax::zentyrScript);
    EXPECT_EQ(script.itemCount(), 97U);
    for (const wchar_t* word : {L"IF", L"THEN", L"ELSE"})
        EXPECT_EQ(script.lookupHelpId(word), 70U);
    EXPECT_EQ(script.lookupHelpId(L"MOD"), 7U);
    EXPECT_EQ(script.lookupHelpId(L"+"), 18U) << "the later row of a word wins";
    EXPECT_EQ(script.lookupHelpId(L"NOSUCHWORD"), 0U);

    const CollectedOperators dedud(false, false, FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(dedud.itemCount(), 105U);
    const std::vector<std::wstring> dedudTexts = dedud.texts();
    const auto ifElse = std::ranges::find(dedudTexts, L"If c1 Then s1 ElseIf c2 Then s2 Else sn End If");
    ASSERT_NE(ifElse, dedudTexts.end());
    EXPECT_EQ(dedud.itemAt(static_cast<std::size_t>(ifElse - dedudTexts.begin())).insertionText(),
              L"If ! Then \r\nElseIf Then \r\nElse \r\nEnd If");

    const CollectedOperators sql(false, true, FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(sql.itemCount(), 11U);
    EXPECT_EQ(sql.itemAt(10).insertionText(), L"'!'");
}

TEST(OperatorTree, LeavesOutOfACustomFunctionWhatItCannotHold)
{
    for (const FormulaSyntax syntax : bothSyntaxes) {
        const std::vector<std::wstring> texts = CollectedOperators(true, false, syntax).texts();
        for (const wchar_t* absent :
             {L"Global", L"Shared", L"option loop maxIterations", L"Option Loop maxIterations", L"formula"})
            EXPECT_EQ(std::ranges::count(texts, absent), 0) << std::string(absent, absent + wcslen(absent));
        EXPECT_EQ(std::ranges::count(texts, L"Local"), 1);
    }
    const std::vector<std::wstring> dedud = CollectedOperators(true, false, FormulaSyntax::dedudOvovoz).texts();
    EXPECT_EQ(std::ranges::count(dedud, L"Dim"), 1);
}

} // namespace
} // namespace zentyr::ui
