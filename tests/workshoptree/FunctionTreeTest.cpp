// The function tree of the editors: what each editing context offers, the report's custom functions and alerts in it,
// and how it fills a tree control.
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "tests/harness/TestReport.h"
#include "ui/function-trees/FunctionCatalogues.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/workshop-tree/EditorValueHelpers.h"
#include "ui/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using Texts = std::vector<std::wstring>;

/// A function tree whose collected examples the test reads.
class CollectedFunctions : public VFunctionTree
{
public:
    using VFunctionTree::collectItems;
    using VFunctionTree::VFunctionTree;

    // Gives the display texts in item order with the levels dropped. One text can stand there
    // twice, since a folder and an entry below it may read the same.
    Texts texts() const
    {
        Texts all;
        for (std::size_t index = 0; index < itemCount(); ++index)
            all.push_back(itemAt(index).displayText());
        return all;
    }
    // Searches all levels at once, so a hit says that the text is somewhere in the tree but not
    // under which folder. Use below() when the place matters.
    bool offers(std::wstring_view text) const { return std::ranges::count(texts(), text) > 0; }
    /// The texts one level below the first item of that text.
    Texts below(std::wstring_view text) const
    {
        // The copy needs a name of its own: found points into it, and texts() builds a new vector
        // with each call, so an iterator from one call must not be measured against another.
        const Texts all = texts();
        const auto found = std::ranges::find(all, text);
        Texts children;
        if (found == all.end())
            return children;
        const auto index = static_cast<std::size_t>(found - all.begin());
        // Items lie in preorder, a parent directly before its descendants, so the subtree ends at
        // the first item whose level is not greater than the parent's. With levels 1, 2, 3, 2, 1
        // and a parent at the first, the loop visits 2, 3, 2 and keeps the two items of level 2.
        for (std::size_t next = index + 1; next < itemCount() && levelAt(next) > levelAt(index); ++next) {
            if (levelAt(next) == levelAt(index) + 1)
                children.push_back(itemAt(next).displayText());
        }
        return children;
    }
    // The text must be in the tree. For an absent one the index equals itemCount(), which names no
    // item, so check with offers() first when in doubt.
    const VFormulaExampleListItem& item(std::wstring_view text) const
    {
        const Texts all = texts();
        return itemAt(static_cast<std::size_t>(std::ranges::find(all, text) - all.begin()));
    }
};

struct FunctionTree : testing::Test
{
    RDReportAlert& addAlert(std::wstring name)
    {
        // The local reference ends with this function. The returned one stays usable because the
        // report keeps the alert, so it must not be used once the alert has left the report.
        const auto alert = makeRef<RDReportAlert>(&report.definition());
        alert->setName(std::move(name));
        EXPECT_TRUE(report->addAlert(*alert));
        return *alert;
    }
    // The category is a path whose parts are split by a slash: "Finance/Tax" puts the function in
    // a folder Tax below Finance. An empty category puts it directly below Custom Functions.
    RDCustomFunctionFieldDefinition& addFunction(std::wstring_view name, std::wstring category, std::wstring text)
    {
        RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(name);
        // This is a copy, changed in one member and written back whole, so the other details of
        // the function stay as they were.
        RDCustomFunctionInfo info = function.getInfo();
        info.category = std::move(category);
        function.setInfo(info);
        function.setText(std::move(text), FormulaSyntax::zentyrScript);
        return function;
    }
    // Makes a new tree for each call, gives it its fields, context and syntax, and only then
    // collects, so that the items reflect all three. The kind none stands for a formula that
    // formats nothing.
    const CollectedFunctions& collected(bool customFunctionMode, FormattingKind kind = FormattingKind::none,
                                        FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        auto& functions = *made.emplace_back(std::make_unique<CollectedFunctions>(customFunctionMode));
        functions.setFieldManager(&report.fields());
        functions.setFormattingContext(static_cast<std::uint32_t>(kind), true, nullptr, GridNameMode::all, 0);
        functions.setSyntax(syntax);
        EXPECT_EQ(functions.collectItems(), Status::ok);
        return functions;
    }

    // Holds the trees by pointer, so a reference from an earlier collected() stays valid when a
    // later call makes the vector grow: the pointers move, the trees do not.
    std::vector<std::unique_ptr<CollectedFunctions>> made;

    zentyr::test::TestReport report;
};

TEST_F(FunctionTree, APlainFormulaHasEveryCategoryTheAlertsAndTheLibraries)
{
    const CollectedFunctions& functions = collected(false);
    EXPECT_EQ(functions.itemAt(0).displayText(), L"Functions");
    EXPECT_FALSE(functions.offers(L"Formatting Functions"));
    // The message narrows the text one character at a time, which keeps it readable because these
    // texts are plain ASCII.
    for (const wchar_t* text : {L"Evaluation Time", L"Print State", L"Rnd (seed)", L"Sum (fld, condFld, cond)"})
        EXPECT_TRUE(functions.offers(text)) << std::string(text, text + wcslen(text));
    EXPECT_EQ(functions.below(L"Alerts"),
              (Texts{L"IsAlertEnabled (alertName)", L"IsAlertTriggered (alertName)", L"AlertMessage (alertName)"}));
    EXPECT_FALSE(functions.offers(L"Alert Names")) << "a report without alerts";
    EXPECT_TRUE(functions.offers(L"Additional Functions"));

    // The lookup takes the bare word in capitals, without the arguments: the row "Date (YYYY, MM,
    // DD)" is found as DATE.
    EXPECT_EQ(functions.lookupHelpId(L"ABS"), 1U);
    const Catalogue catalogue = functionCatalogue(FormulaSyntax::zentyrScript);
    // Several rows can begin with the same word, so the expected id is read from the catalogue
    // instead of being written here. The result is used unchecked, so this row has to exist in the
    // catalogue of this syntax.
    const auto lastDate = std::ranges::find(catalogue, L"Date (YYYY, MM, DD)", &CatalogueRow::text);
    EXPECT_EQ(functions.lookupHelpId(L"DATE"), lastDate->helpId) << "the last row of a word wins";
    EXPECT_EQ(functions.lookupHelpId(L"ISALERTENABLED"), 572U);
}

TEST_F(FunctionTree, ACustomFunctionOffersNoReportStateButEveryFormattingConstantList)
{
    // No formatting kind is passed, and still the constant lists appear. With the same kind and
    // the mode off, the test above finds no Formatting Functions folder at all.
    const CollectedFunctions& functions = collected(true);
    for (const wchar_t* absent :
         {L"Evaluation Time", L"Summary", L"Print State", L"Document Properties", L"Rnd", L"Rnd (seed)", L"Alerts",
          L"Additional Functions", L"WhilePrintingRecords", L"Vertical Alignment Constants"})
        EXPECT_FALSE(functions.offers(absent)) << std::string(absent, absent + wcslen(absent));
    // Reads one level only, so the count below is of lists and not of the constants inside them.
    const Texts lists = functions.below(L"Formatting Functions");
    EXPECT_EQ(lists.size(), 27U);
    EXPECT_EQ(lists.front(), L"Color Constants");
    EXPECT_EQ(lists[4], L"Font Names");
    EXPECT_EQ(lists.back(), L"Reading Order");
    EXPECT_TRUE(functions.offers(L"Math"));
}

TEST_F(FunctionTree, AFormattingFormulaOffersTheConstantsOfItsPropertyInItsSyntax)
{
    // The kind decides the end of the colour list: colourOrNone adds NoColor after the colours,
    // while colour stops at White. The syntax decides the spelling of the first entry, Color or
    // RGB.
    const CollectedFunctions& scriptColour = collected(false, FormattingKind::colourOrNone);
    EXPECT_EQ(scriptColour.below(L"Formatting Functions"), (Texts{L"CurrentFieldValue", L"DefaultAttribute"}));
    EXPECT_EQ(scriptColour.below(L"Color Constants").front(), L"Color (red, green, blue)");
    EXPECT_EQ(scriptColour.below(L"Color Constants").back(), L"NoColor");
    EXPECT_EQ(collected(false, FormattingKind::colour).below(L"Color Constants").back(), L"White");
    EXPECT_EQ(
        collected(false, FormattingKind::colourOrNone, FormulaSyntax::dedudOvovoz).below(L"Color Constants").front(),
        L"RGB (red, green, blue)");
    // What is shown and what is inserted can differ: the list reads Bold, the formula receives
    // ztBold.
    EXPECT_EQ(collected(false, FormattingKind::fontStyle).item(L"Bold").insertionText(), L"ztBold");
    EXPECT_FALSE(collected(false, static_cast<FormattingKind>(23)).offers(L"Color Constants"));
}

TEST_F(FunctionTree, ListsTheReportsAlertsQuotedAndItsReadyCustomFunctionsInTheirFolders)
{
    addAlert(L"Say \"hi\"");
    // Two of the three parameters are optional, so the function can be called with one, two or
    // three arguments, and the tree offers an entry for each of these forms.
    addFunction(L"Tax", L"Finance/Tax",
                L"function (numberVar amount, optional numberVar rate := 0.2, "
                L"optional numberVar floor := 0) amount * rate + floor");
    addFunction(L"Rebate", L"finance/Rates", L"function (numberVar amount) amount / 10");
    addFunction(L"Broken", L"", L"function () {nothing}");
    const CollectedFunctions& functions = collected(false);

    // The name is inserted as a string literal: quotes inside it are doubled and one more is put
    // at each end.
    EXPECT_EQ(functions.item(L"Say \"hi\"").insertionText(), L"\"Say \"\"hi\"\"\"");
    // The path that sorts first names the shared folder.
    EXPECT_EQ(functions.below(L"Custom Functions"), (Texts{L"finance"}));
    // Folder names match without regard to case, so Finance and finance are one folder. With case
    // ignored, finance/Rates sorts before Finance/Tax, as R comes before T, and its small f is the
    // one shown.
    EXPECT_EQ(functions.below(L"finance"), (Texts{L"Rates", L"Tax"}));
    EXPECT_EQ(functions.below(L"Rates"), (Texts{L"Rebate (amount)"}));
    EXPECT_EQ(functions.item(L"Rebate (amount)").insertionText(), L"Rebate (!)");
    // Two items read Tax. The category folder comes first and is the one found; its only child is
    // the function's own node. Rebate has a single form and therefore stands in its folder without
    // such a node.
    EXPECT_EQ(functions.below(L"Tax"), (Texts{L"Tax"}));
    const Texts taxes{L"Tax (amount)", L"Tax (amount, rate)", L"Tax (amount, rate, floor)"};
    for (const std::wstring& text : taxes)
        EXPECT_TRUE(functions.offers(text)) << std::string(text.begin(), text.end());
    // Only the place of the first argument carries the mark; the others are left empty between
    // their commas.
    EXPECT_EQ(functions.item(L"Tax (amount, rate, floor)").insertionText(), L"Tax (!, , )");
    EXPECT_FALSE(functions.offers(L"Broken")) << "a function that does not compile";
    // The space in front makes the match begin at the start of a name, so a longer name that
    // merely ends in Tax does not satisfy it.
    EXPECT_NE(functions.functionNames().find(L" Tax"), std::wstring::npos);
    // Collecting gives back the uses that it took.
    EXPECT_EQ(report.fields().findCustomFunction(L"Tax")->getUseCount(), 0U);
}

TEST_F(FunctionTree, FillsATreeWithItsCustomFunctionsAndAlertNamesSortedEvenUnsorted)
{
    addAlert(L"Zeta");
    addAlert(L"Alpha");
    addFunction(L"Zap", L"", L"function (numberVar x) x");
    addFunction(L"Add", L"", L"function (numberVar x) x");
    // The tree control is a child window and needs a real parent. This one is created without
    // WS_VISIBLE, so nothing appears on the screen.
    const HWND parent =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
    Window parentObject;
    ASSERT_EQ(parentObject.subclass(parent), Status::ok);
    // Declared before the tree, which is built on a reference to it, so that it is also destroyed
    // after the tree.
    VFunctionTree functions(false);
    functions.setFieldManager(&report.fields());
    VLazyTreeCtrl tree(functions);
    ASSERT_EQ(tree.create(WS_CHILD | TVS_HASBUTTONS, {0, 0, 280, 380}, parent, 301, false), Status::ok);
    // The second argument asks for sorting. Without it the catalogue's order stays, yet the alert
    // names and the custom functions come out in alphabetical order although they were added the
    // other way round.
    ASSERT_EQ(functions.showIn(&tree, false), Status::ok);

    const HTREEITEM root = tree.getRootItem();
    EXPECT_EQ(tree.getItemText(root), L"Functions");
    EXPECT_EQ(tree.getImage(root), categoryImage);
    EXPECT_EQ(tree.getItemText(tree.getChildItem(root)), L"Math") << "the catalogue's order";
    const auto childTexts = [&](const wchar_t* text) {
        Texts all;
        const HTREEITEM parentItem = tree.findItem(text, false, false);
        for (HTREEITEM item = tree.getChildItem(parentItem); item; item = tree.getNextSiblingItem(item))
            all.push_back(tree.getItemText(item));
        return all;
    };
    EXPECT_EQ(childTexts(L"Alert Names"), (Texts{L"Alpha", L"Zeta"}));
    EXPECT_EQ(childTexts(L"Custom Functions"), (Texts{L"Add (x)", L"Zap (x)"}));
    EXPECT_EQ(childTexts(L"Round"), (Texts{L"Round (x)", L"Round (x, #places)"}));

    // A change of syntax collects again, though the items may be kept.
    functions.m_keepItems = true;
    functions.setSyntax(FormulaSyntax::dedudOvovoz);
    ASSERT_EQ(functions.showIn(&tree, true), Status::ok);
    // Fix is expected and Truncate is not, which shows that the items were collected for the new
    // syntax and are not the kept ones.
    EXPECT_NE(tree.findItem(L"Fix (x)", false, false), nullptr);
    EXPECT_EQ(tree.findItem(L"Truncate (x)", false, false), nullptr);
    EXPECT_EQ(tree.getItemText(tree.getChildItem(tree.getRootItem())), L"Additional Functions") << "sorted";
    // The child goes before its parent; destroying the parent first would take the tree's window
    // along with it.
    tree.destroyWindow();
    parentObject.destroyWindow();
}

TEST(UserLibraries, AreGroupedByTheirNamesAfterThePrefix)
{
    // The library vbfunc has a fixed title, while others lose the prefix UFL. A name that is
    // nothing but the prefix leaves an empty title, hence the space at the start of the last text.
    EXPECT_EQ(userLibraryGroupText(L"vbfunc"), L"Visual Basic UFLs (vbfunc.dll)");
    EXPECT_EQ(userLibraryGroupText(L"UFLDates"), L"Dates (UFLDates.dll)");
    EXPECT_EQ(userLibraryGroupText(L"UFL"), L" (UFL.dll)");
}

TEST(DateRanges, AreTheNamesOfTheCatalogue)
{
    const std::vector<std::wstring> names = getDateRangeNames();
    // Stops the test on a wrong count, because front() and back() are undefined for an empty
    // vector.
    ASSERT_EQ(names.size(), 27U);
    EXPECT_EQ(names.front(), L"WeekToDateFromSun");
    EXPECT_EQ(names.back(), L"LastYearYTD");
}

TEST(ExampleItems, AreEqualByTheirShownTextAndHaveTextOnlyWhenItIsNotEmpty)
{
    // Both items have the same insertion text, so the answer depends on the display text alone.
    EXPECT_FALSE(VFormulaExampleListItem(L"", true, L"x!", 0).hasText());
    EXPECT_TRUE(VFormulaExampleListItem(L"x", true, L"x!", 0).hasText());
    // The two differ in everything but the display text and still count as equal; the order below
    // goes by that text as well.
    EXPECT_EQ(VFormulaExampleListItem(L"Mid", true, L"Mid (!)", 1), VFormulaExampleListItem(L"Mid", false, L"", 2));
    EXPECT_LT(VFormulaExampleListItem(L"Left", true, L"", 0), VFormulaExampleListItem(L"Mid", true, L"", 0));
}

TEST(EditorValues, RoundTwipsToWholePointsAndCompareSixWords)
{
    // A point is 20 twips. The values fit adding 10 and dividing by 20 towards zero: 230 gives 240
    // / 20 = 12, and 229 gives 239 / 20, cut to 11. Below zero this is not symmetrical: -25 gives
    // -15 / 20, which is 0, and -30 gives -20 / 20, which is -1.
    const std::pair<std::int32_t, std::int32_t> points[] = {{230, 12}, {229, 11}, {-25, 0}, {0, 0},
                                                            {9, 0},    {10, 1},   {-30, -1}};
    for (const auto& [twips, expected] : points)
        EXPECT_EQ(twipsToPoints(twips), expected) << twips;
    const SixWordRecord record{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(sixWordRecordsDiffer(record, record));
    // The records differ in the last word here and in the first one below, so both ends of the
    // comparison are covered.
    EXPECT_TRUE(sixWordRecordsDiffer(record, {1, 2, 3, 4, 5, 7}));
    EXPECT_TRUE(sixWordRecordsDiffer(record, {0, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace zentyr::ui
