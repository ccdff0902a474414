// A section heading's label over a slice's level fields shows, in a report over a cube's table view, the members'
// long texts: each level column of the slice's dimension gives way, among the label's fields, to its long-text column,
// unless the grid labels members by their unique names, and a level without one fails the label.
#include "fields/FieldMessages.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/olapgrid/StubDimension.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A dimension of the measures whose description shows members by their unique names.
class UniqueNamedMeasures final : public StubDimension<>
{
public:
    HRESULT STDMETHODCALLTYPE description(BSTR* xml) override
    {
        *xml = SysAllocString(L"<Dimension MemberDisplayValue=\"4\"/>");
        return *xml ? S_OK : E_OUTOFMEMORY;
    }
};

class HeadingLongTextsTest : public testing::Test
{
protected:
    static constexpr const wchar_t* level = L"Measures.Measures, Level 0";
    static constexpr const wchar_t* longLevel = L"Measures.Measures, Level 0 (long)";

    /// The table view's table of the measures, whose first level has its long-text column and whose second has none,
    /// a record a measure; and a table named after no dimension.
    SqliteFixture tableView{"CREATE TABLE Measures(\"Measures, Level 0\" TEXT, \"Measures, Level 0 (long)\" TEXT, "
                            "\"Measures, Level 1\" TEXT);"
                            "INSERT INTO Measures VALUES ('Amount', 'Takings', NULL), ('Sales', 'Transactions', NULL);"
                            "CREATE TABLE Other(\"Measures, Level 0\" TEXT);"};
    SalesCube sales{SalesDatabase::sqlite};
    /// The grid in the header of a group of the measures' records on their level, each record in the details.
    OlapGridReport report{sales, AreaPairKind::group, false, [this](TestReport& live) {
                              addSqliteTable(live.definition(), tableView, L"Measures");
                              addSqliteTable(live.definition(), tableView, L"Other");
                              live.definition().settings().reportKind = ReportKind::olap;
                              live.addGroup(live.column(level));
                              live.placeField(live.detail(), live.column(level), {0, 0, 1200, 220});
                          }};

    RDOlapGridQualifyDimCondition& slice() const { return *report.grid->olapDefinition().sliceConditions()[0]; }
    RDOlapGridSectionHeadingObject& heading() const { return *report.grid->getHeading(); }

    /// The qualified names of the fields of a label of the slice over the level columns given, its dimension
    /// `dimension` where one is given.
    Status labelFields(std::vector<std::wstring_view> columns, std::vector<std::wstring>& names,
                       IOlapDimension* dimension = nullptr) const
    {
        std::vector<RDFieldDefinition*> levels;
        for (const std::wstring_view column : columns)
            levels.push_back(&report.column(column));
        slice().setLevelFields(levels);
        std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
        RETURN_IF_ERROR(slice().clone(condition));
        if (dimension)
            condition->setEngineDimension(dimension);
        RDSectHeadElement element(std::move(condition));
        const Status status = element.rebuildFields(heading());
        names.clear();
        for (const FieldUse& field : element.getFields())
            names.push_back(
                field->isDatabaseField()
                    ? static_cast<const RDDatabaseFieldDefinition&>(*field.get()).getColumn().qualifiedName()
                    : field->getFullName());
        return status;
    }
};

TEST_F(HeadingLongTextsTest, ALevelOfTheSlicesTableGivesWayToItsLongTextColumnWhereTheGridLabelsMembersByTheirTexts)
{
    const std::wstring other = L"Other.Measures, Level 0";
    std::vector<std::wstring> names;
    // The long column itself, asked for twice, is held once.
    ASSERT_OK(labelFields({level, other, longLevel}, names));
    EXPECT_EQ(names, (std::vector<std::wstring>{longLevel, other}));

    // Unique names for labels, by the grid or by the dimension's own description, and a report over no cube's table
    // view each keep the level's own column.
    report.grid->olapDefinition().setMemberLabelKind(0);
    ASSERT_OK(labelFields({level}, names));
    EXPECT_EQ(names, std::vector<std::wstring>{level}) << "the grid labels unique names";
    report.grid->olapDefinition().setMemberLabelKind(RDOlapGridDefinition::defaultMemberLabelKind);
    UniqueNamedMeasures uniqueNamed;
    ASSERT_OK(labelFields({level}, names, &uniqueNamed));
    EXPECT_EQ(names, std::vector<std::wstring>{level}) << "the dimension shows unique names";
    report.definition().settings().reportKind = ReportKind::columnar;
    ASSERT_OK(labelFields({level}, names));
    EXPECT_EQ(names, std::vector<std::wstring>{level}) << "not a report over a cube";
}

TEST_F(HeadingLongTextsTest, ALevelWithoutALongTextColumnFailsItsLabel)
{
    std::vector<std::wstring> names;
    EXPECT_EQ(labelFields({L"Measures.Measures, Level 1"}, names), FieldError::notInDatabase);
    EXPECT_TRUE(names.empty());
}

TEST_F(HeadingLongTextsTest, TheLabelsThatTheHeadingBuildsShowTheLongTexts)
{
    RDFieldDefinition* levelField = &report.column(level);
    slice().setLevelFields(std::span(&levelField, 1));
    RDOlapSliceFieldList list;
    list.fields.emplace_back(slice().getDimensionField());
    ASSERT_OK(heading().applySliceFieldList(list, true));
    ASSERT_EQ(heading().elements().size(), 1u);
    const std::vector<FieldUse>& fields = heading().elements()[0]->getFields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].get(), &report.column(longLevel));
    EXPECT_EQ(heading().elements()[0]->getTextObject()->getText(), L"Measures") << "the dimension's caption";
}

// On the page each group's label, above its grid, shows the long text of its record's measure, which the report
// reads for it.
TEST_F(HeadingLongTextsTest, EachGroupsLabelPrintsItsMembersLongText)
{
    RDFieldDefinition* levelField = &report.column(level);
    slice().setLevelFields(std::span(&levelField, 1));
    showSliceLabels(*report.grid, OlapHeadingPlacement::above, 1, {3600, 240});
    const std::vector<std::string> words = printedWords(*report.document);
    for (const char* text : {"Takings", "Transactions"})
        EXPECT_EQ(std::ranges::count(words, std::string(text)), 1) << text;
}

} // namespace
} // namespace zentyr::test
