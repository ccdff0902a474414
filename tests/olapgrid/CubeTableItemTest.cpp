// A cube as a table of the field lists and trees: the item that expands into the cube's level fields after itself
// and collapses again, what it leaves out, how it captions them, and the level fields that the engine's cube gives,
// seen in the designer's field tree.
#include "fields/OlapCubeTable.h"
#include "fields/VDBOlapTableItem.h"
#include "model/RDReportKindLayout.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "tests/harness/GuardPages.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/window/Window.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using Kind = FieldListItem::Kind;

// Answers readFields from memory, so a test decides what a cube holds and whether reading it
// fails. Items get the table through a shared pointer, so a change to fields or failure made after
// an item was built takes effect the next time that item reads.
class FakeCubeTable final : public CubeTable
{
public:
    std::vector<DatabaseColumn> fields;
    Status failure = Status::ok;

    Status readFields(std::vector<DatabaseColumn>& read) const override
    {
        // The failure is tested before anything is assigned, so a failed reading leaves the
        // caller's vector as it was.
        if (failed(failure))
            return reportError(failure);
        // Copied and not moved, because the same table is read repeatedly: collapsing an item
        // reads the fields again after expanding has done so.
        read = fields;
        return Status::ok;
    }
};

DatabaseColumn field(std::wstring name, ValueType type = ValueType::string, std::wstring description = {})
{
    return {.name = std::move(name), .valueType = type, .description = std::move(description)};
}

std::vector<std::wstring> textsOf(const FieldList& list)
{
    std::vector<std::wstring> texts;
    for (const FieldListItem& item : list)
        texts.push_back(item.text);
    return texts;
}

/// Sets how the database options caption fields, and puts it back.
class DisplayedBy
{
public:
    // The old option is saved in the initializer list, before the body overwrites it. The
    // destructor then restores it even when a failed ASSERT leaves the test early, so the global
    // option doesn't leak into later tests.
    explicit DisplayedBy(DisplayFieldBy shown) : m_before(getDatabaseOptions().displayFieldBy)
    {
        getDatabaseOptions().displayFieldBy = shown;
    }
    ~DisplayedBy() { getDatabaseOptions().displayFieldBy = m_before; }

private:
    DisplayFieldBy m_before;
};

// The cube's item stands at index 1, the index that the tests pass to expand and collapse for this
// list. An entry on either side of it shows up an insertion or removal at the wrong place.
class CubeTableItemTest : public testing::Test
{
protected:
    std::shared_ptr<FakeCubeTable> table = std::make_shared<FakeCubeTable>();
    /// A heading, the cube's item and a table after it.
    FieldList list{{.kind = Kind::heading, .text = L"Database Fields:"},
                   {.kind = Kind::olapTable, .text = L"Sales"},
                   {.kind = Kind::table, .text = L"Orders"}};
};

TEST_F(CubeTableItemTest, ExpandingInsertsTheShownFieldsAfterTheItemAndCollapsingTakesThemOutAgain)
{
    // Two of the five fields must not appear: Notes because of its memo type, and the one with an
    // empty name although it has a description. That leaves the three that are counted below.
    table->fields = {field(L"Time, Level 0", ValueType::string, L"Year"), field(L"Notes", ValueType::persistentMemo),
                     field(L"Time, Level 1"), field(L"", ValueType::string, L"Unnamed"),
                     field(L"Amount", ValueType::number)};
    DisplayedBy shown(DisplayFieldBy::name);
    VDBOlapTableItem item(table);
    EXPECT_FALSE(item.isExpanded());
    // Starts at a value that no result here has, so the 3 below shows that expand sets the count
    // and doesn't add to it.
    std::ptrdiff_t count = 99;
    ASSERT_OK(item.expand(list, count, 1));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(item.isExpanded());
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"Database Fields:", L"Sales", L"Time, Level 0 (Year)",
                                                        L"Time, Level 1", L"Amount", L"Orders"}));
    EXPECT_EQ(list[2].kind, Kind::column);
    EXPECT_FALSE(list[2].column) << "a field of the engine's cube is no column of the database";

    // The count is the change in the list's length, hence negative on collapsing: six entries
    // become three again.
    ASSERT_OK(item.collapse(list, count, 1));
    EXPECT_EQ(count, -3);
    EXPECT_FALSE(item.isExpanded());
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"Database Fields:", L"Sales", L"Orders"}));
}

TEST_F(CubeTableItemTest, TheDatabaseOptionCaptionsByDescriptionByBothOrByNameWithTheDescriptionInBrackets)
{
    // Bare has no description, so its caption must be the plain name under each option, without a
    // dash or empty brackets.
    table->fields = {field(L"Name", ValueType::string, L"Revenue"), field(L"Bare")};
    const std::pair<DisplayFieldBy, std::wstring> cases[] = {{DisplayFieldBy::description, L"Revenue"},
                                                             {DisplayFieldBy::nameAndDescription, L"Name - Revenue"},
                                                             {DisplayFieldBy::name, L"Name (Revenue)"}};
    for (const auto& [option, expected] : cases) {
        // Lives for one pass of the loop, so the option is put back before the next case sets its
        // own.
        DisplayedBy shown(option);
        FieldList entries{{.kind = Kind::olapTable, .text = L"Sales"}};
        std::ptrdiff_t count = 0;
        ASSERT_OK(VDBOlapTableItem(table).expand(entries, count, 0));
        EXPECT_EQ(textsOf(entries), (std::vector<std::wstring>{L"Sales", expected, L"Bare"}))
            << static_cast<int>(option);
    }
}

TEST_F(CubeTableItemTest, HiddenValueTypesExpandToNothingYetTheItemCountsAsExpandedUnlessEveryTypeIsListed)
{
    // The numeric value of the type goes into the name, which makes the seven fields distinct and
    // ties the caption checked below to the enumeration's values.
    for (const ValueType type : {ValueType::transientMemo, ValueType::persistentMemo, ValueType::blob,
                                 ValueType::bitmap, ValueType::icon, ValueType::picture, ValueType::oleObject})
        table->fields.push_back(field(L"Field " + std::to_wstring(static_cast<int>(type)), type));
    table->fields.push_back(field(L"Untyped", ValueType::unknown));
    const FieldList before = list;

    VDBOlapTableItem hiding(table);
    std::ptrdiff_t count = 0;
    ASSERT_OK(hiding.expand(list, count, 1));
    EXPECT_EQ(count, 0);
    // Being expanded is a state of its own and can't be inferred from a count of 0 or from an
    // unchanged list.
    EXPECT_TRUE(hiding.isExpanded());
    EXPECT_EQ(textsOf(list), textsOf(before));

    // A chart is no picture: it is listed like the rest.
    table->fields.push_back(field(L"Chart", ValueType::chart));
    // The second argument lifts the filter on types. The list still has its three entries, as the
    // first item inserted nothing, so index 1 is the cube here too.
    VDBOlapTableItem listingAll(table, true);
    ASSERT_OK(listingAll.expand(list, count, 1));
    // Seven memo, binary and picture types and the chart make 8; the field of unknown type stays
    // out even now.
    EXPECT_EQ(count, 8) << "every type but the field without one";
    // The first inserted entry is the transientMemo field, so this expects that type to have the
    // value 12. With eight entries after index 1, the chart is at index 9.
    EXPECT_EQ(list[2].text, L"Field 12");
    EXPECT_EQ(list[9].text, L"Chart");
    ASSERT_OK(listingAll.collapse(list, count, 1));
    EXPECT_EQ(count, -8);
    EXPECT_EQ(textsOf(list), textsOf(before));
}

TEST_F(CubeTableItemTest, TheLongLevelFieldsAreLeftOutWhenAsked)
{
    // Only the second name is a long variant. Comment (long) has no comma, and in the fourth name
    // the mark comes before the comma, so both must survive the filter.
    table->fields = {field(L"Time, Level 2"), field(L"Time, Level 2 (long)"), field(L"Comment (long)"),
                     field(L"Customer (long), Level 1")};
    for (const bool hide : {false, true}) {
        FieldList entries{{.kind = Kind::olapTable, .text = L"Sales"}};
        VDBOlapTableItem item(table);
        // Set before expanding and left alone until after the collapse, which has to take out as
        // many entries as went in: three when hiding, four otherwise.
        item.hideLongLevelFields = hide;
        std::ptrdiff_t count = 0;
        ASSERT_OK(item.expand(entries, count, 0));
        // Only a " (long)" after the comma marks the long variant.
        EXPECT_EQ(textsOf(entries),
                  hide ? (std::vector<std::wstring>{L"Sales", L"Time, Level 2", L"Comment (long)",
                                                    L"Customer (long), Level 1"})
                       : (std::vector<std::wstring>{L"Sales", L"Time, Level 2", L"Time, Level 2 (long)",
                                                    L"Comment (long)", L"Customer (long), Level 1"}));
        ASSERT_OK(item.collapse(entries, count, 0));
        EXPECT_EQ(entries.size(), 1u);
    }
}

TEST_F(CubeTableItemTest, AFailureToReadTheFieldsIsAnsweredAndLeavesTheListAsItWas)
{
    table->fields = {field(L"Time, Level 0")};
    VDBOlapTableItem item(table);
    std::ptrdiff_t count = 0;
    ASSERT_OK(item.expand(list, count, 1));
    const FieldList expanded = list;

    // Set after a successful expansion, so that it is the reading done by collapse that fails. The
    // item must then stay expanded, in step with the entries still in the list.
    table->failure = OlapError::readingMetaDataFailed;
    // A marker value: a failed collapse must not write to the count.
    count = 5;
    EXPECT_EQ(item.collapse(list, count, 1), OlapError::readingMetaDataFailed);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(item.isExpanded());
    EXPECT_EQ(textsOf(list), textsOf(expanded));

    VDBOlapTableItem other(table);
    EXPECT_EQ(other.expand(list, count, 1), OlapError::readingMetaDataFailed);
    EXPECT_FALSE(other.isExpanded());
    EXPECT_EQ(textsOf(list), textsOf(expanded));

    // The fields can be read, but the caption of the last one is too long to be made: none goes in.
    constexpr std::size_t descriptionLength = 50'000;
    table->failure = Status::ok;
    // The first two captions can be made and only the third fails, so an item that inserted each
    // entry as it went would leave two behind.
    table->fields = {field(L"Time, Level 0"), field(L"Time, Level 1"),
                     field(L"Note", ValueType::string, std::wstring(descriptionLength, L'x'))};
    Status status = Status::ok;
    {
        // With a two-byte wchar_t this is 50,001 * 2 + 8 = 100,010 bytes: room for the description
        // and its terminator, but not for a caption that adds the name to it.
        GuardPages::limitBlocks((descriptionLength + 1) * sizeof(wchar_t) + 8, nullptr);
        status = other.expand(list, count, 1);
        // Lifted before the checks, which allocate strings and vectors of their own. The status is
        // kept in a variable outside the block for that reason.
        GuardPages::limitBlocks(SIZE_MAX, nullptr);
    }
    EXPECT_EQ(status, Status::memoryFull);
    EXPECT_FALSE(other.isExpanded());
    EXPECT_EQ(textsOf(list), textsOf(expanded));
}

TEST(CubeLevelNames, ANameSplitsIntoItsDimensionItsLevelAndWhetherItIsTheLongVariant)
{
    struct Case
    {
        std::wstring name;
        std::wstring dimension;
        std::int32_t level;
        bool isLong;
    };
    // The last two cases fall back to level 0. A suffix whose number can't be read is still cut
    // off the dimension, so "Region, Level x" gives Region.
    for (const Case& test :
         {Case{L"Time, Level 12 (long)", L"Time", 12, true}, Case{L"Time, Level 3", L"Time", 3, false},
          Case{L"Customer", L"Customer", 0, false}, Case{L"Region, Level x", L"Region", 0, false}}) {
        const GenerationName parts = parseGenerationName(test.name);
        EXPECT_EQ(parts.dimension, test.dimension) << test.name;
        EXPECT_EQ(parts.level, test.level) << test.name;
        EXPECT_EQ(parts.isLong, test.isLong) << test.name;
        // Only the first two cases can be rebuilt. In the others level 0 is a fallback that the
        // name doesn't state, so building from the parts need not give the name back.
        if (test.name.find(L", Level ") != std::wstring::npos && test.level > 0)
            EXPECT_EQ(buildGenerationName(parts.dimension, parts.level, parts.isLong), test.name);
    }
    // A negative level means no level, and the dimension's name stands alone.
    EXPECT_EQ(buildGenerationName(L"Time", -1, false), L"Time");
}

/// A table of the database of the database that the report names as a cube's expands as a cube does.
TEST(CubeTableItems, ADatabaseTableNamedAsTheCubeIsListedAsACubeWithItsColumns)
{
    TestReport report;
    DisplayedBy shown(DisplayFieldBy::nameAndDescription);
    FieldList list;
    // The last argument names the table to be treated as a cube. Its item arrives already
    // expanded, with its columns in the list after it.
    ASSERT_OK(addDatabaseFieldItems(report.fields(), list, {}, false, L"Orders"));
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].kind, Kind::olapTable);
    ASSERT_TRUE(list[0].olapTable);
    EXPECT_TRUE(list[0].olapTable->isExpanded());
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"Orders", L"Amount", L"Customer - Who ordered", L"Date"}));
    RDFieldDefinition* chosen = nullptr;
    ASSERT_OK(getFieldDefinition(report.fields(), list[2], chosen));
    // Unlike the entries of an engine's cube, which have no column, these lead back to the
    // report's own field definitions.
    EXPECT_EQ(chosen, &report.column(L"Orders.Customer")) << "its columns are the database's";

    FieldList plain;
    ASSERT_OK(addDatabaseFieldItems(report.fields(), plain, {}, false, L"Customers"));
    EXPECT_EQ(plain[0].kind, Kind::table);
}

// Runs against a real cube over SQLite. The cube is a member of the fixture, so it outlives the
// reports that the test bodies build on it.
class EngineCubeTable : public testing::Test
{
protected:
    /// A window for a tree, bound so that the tree's notifications come back to it.
    struct TreeWindow
    {
        TreeWindow()
        {
            handle = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 20, 20, 260, 400, nullptr, nullptr,
                                     nullptr, nullptr);
            EXPECT_TRUE(handle);
            EXPECT_OK(window.subclass(handle));
        }
        ~TreeWindow() { window.destroyWindow(); }
        // The tree is a child of the window, so Windows destroys it along with its parent.
        Status show(ui::VLazyTreeCtrl& tree) const
        {
            return tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, {0, 0, 240, 380}, handle, 77,
                               true);
        }

        ui::Window window;
        HWND handle = nullptr;
    };

    SalesCube sales{SalesDatabase::sqlite};
};

// In the order that the cube gives them: two levels of Customer, three of Time and one of
// Measures, each followed by its long variant, which makes 12.
const std::vector<std::wstring> salesLevelFields = {
    L"Customer, Level 0", L"Customer, Level 0 (long)", L"Customer, Level 1", L"Customer, Level 1 (long)",
    L"Time, Level 0",     L"Time, Level 0 (long)",     L"Time, Level 1",     L"Time, Level 1 (long)",
    L"Time, Level 2",     L"Time, Level 2 (long)",     L"Measures, Level 0", L"Measures, Level 0 (long)"};

TEST_F(EngineCubeTable, TheCubesFieldsAreTheLevelFieldsOfItsDimensionsDescribedByTheirLevels)
{
    OlapGridReport report(sales);
    OlapCubeTable table(*report.grid->getCubeInfo());
    std::vector<DatabaseColumn> fields;
    ASSERT_OK(table.readFields(fields));
    std::vector<std::wstring> names;
    std::vector<std::wstring> descriptions;
    for (const DatabaseColumn& each : fields) {
        names.push_back(each.name);
        descriptions.push_back(each.description);
        EXPECT_EQ(each.valueType, ValueType::string);
    }
    EXPECT_EQ(names, salesLevelFields);
    EXPECT_EQ(descriptions,
              (std::vector<std::wstring>{L"Region", L"Region", L"Customer", L"Customer", L"Year", L"Year", L"Quarter",
                                         L"Quarter", L"Month", L"Month", L"Measures", L"Measures"}));
    // The names are those of the report's own level fields.
    RDOlapDimensionFieldDefinition& customer =
        report.fields().getOlapDimensionField(report.grid->getCubeInfo(), L"Customer", L"[Customer]");
    // Asking for 2 gives Level 1: the argument is one higher than the number in the stored name.
    EXPECT_EQ(report.fields().getOlapGenerationField(customer, 2).getStoredName(), L"Customer, Level 1");
}

TEST_F(EngineCubeTable, AnOlapReportsFieldTreeListsItsCubeWithTheLevelFieldsBelowIt)
{
    OlapGridReport report(sales);
    report->settings().reportKind = ReportKind::olap;
    DisplayedBy shown(DisplayFieldBy::nameAndDescription);
    TreeWindow window;
    // Declared before the tree that is built on it, so that it is destroyed after the tree.
    ui::VFieldTreeBuilder builder(report.definition());
    ui::VLazyTreeCtrl tree(builder);
    ASSERT_OK(window.show(tree));
    HTREEITEM heading = tree.findChildByText(L"Database Fields:", nullptr, false);
    ASSERT_TRUE(heading);
    tree.expandItem(heading, true);
    HTREEITEM cube = tree.findChildByText(L"Sales", heading, false);
    ASSERT_TRUE(cube) << "the cube stands with the database's tables";
    EXPECT_EQ(tree.getChildCount(cube), 0u) << "its fields are read when it is opened";
    tree.expandItem(cube, true);
    std::vector<std::wstring> shownFields;
    for (HTREEITEM child = tree.getChildItem(cube); child; child = tree.getNextSiblingItem(child))
        shownFields.push_back(tree.getItemText(child));
    // An ASSERT, because the lines below index into the vector; index 9 is the long variant of the
    // third Time level.
    ASSERT_EQ(shownFields.size(), salesLevelFields.size());
    EXPECT_EQ(shownFields[0], L"Customer, Level 0 - Region");
    EXPECT_EQ(shownFields[9], L"Time, Level 2 (long) - Month");

    // Starts as a real field, so the null below proves that fieldOf cleared it.
    RDFieldDefinition* chosen = &report.column(L"Orders.Amount");
    ASSERT_OK(builder.fieldOf(ui::VFieldTreeBuilder::nodeOf(tree, tree.getChildItem(cube)), chosen));
    EXPECT_EQ(chosen, nullptr) << "no field of the report stands for a level of the cube's table";

    report->settings().reportKind = ReportKind::columnar;
    ui::VFieldTreeBuilder plain(report.definition());
    ui::VLazyTreeCtrl other(plain);
    TreeWindow second;
    ASSERT_OK(second.show(other));
    HTREEITEM plainHeading = other.findChildByText(L"Database Fields:", nullptr, false);
    // Makes sure that the heading is there, or the missing cube below would prove nothing.
    ASSERT_TRUE(plainHeading);
    other.expandItem(plainHeading, true);
    EXPECT_FALSE(other.findChildByText(L"Sales", plainHeading, false)) << "a report of another kind reads no cube";
}

} // namespace
} // namespace zentyr::test
