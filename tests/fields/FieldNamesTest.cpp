#include "fields/FieldList.h"
#include "fields/FieldRenaming.h"
#include "support/options/DatabaseOptions.h"
#include "tests/fields/FieldsFixture.h"

namespace zentyr::test {
namespace {

using testing::ElementsAre;

class FieldNames : public FieldsFixture
{
protected:
    ~FieldNames() override { freeOptionGroups(); }

    RDFieldDefinition* find(std::wstring_view name)
    {
        RDFieldDefinition* field = nullptr;
        ignoreStatus(manager.findFieldByName(name, field));
        return field;
    }

    std::vector<std::wstring> listed(const FieldListOptions& options)
    {
        FieldList list;
        EXPECT_OK(getFieldsUsedList(manager, list, options));
        std::vector<std::wstring> texts;
        for (const FieldListItem& item : list)
            texts.push_back(item.text);
        return texts;
    }
};

TEST_F(FieldNames, ThePrefixChoosesTheKind)
{
    RDFieldDefinition& formula = report.formula(L"Total", L"");
    RDFieldDefinition& function = report.function(L"Total", L"");
    EXPECT_EQ(find(L"@TOTAL"), &formula);
    EXPECT_EQ(find(L"!total"), &function);
    EXPECT_EQ(find(L"?Total"), nullptr);
    EXPECT_EQ(find(L" orders.AMOUNT "), nullptr);
    RDFieldDefinition& amount = report.column(L"Amount");
    EXPECT_EQ(find(L" orders.AMOUNT "), &amount);

    RDFieldDefinition* field = &formula;
    EXPECT_EQ(manager.findFieldByName(L"Orders.Missing", field), FieldError::notInDatabase);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(formula.getFormulaForm() + formula.getHeading() + function.getName(), L"{@Total}TotalTotal");
}

TEST_F(FieldNames, ANamedFormulaIsNeverMistakenForAnotherKind)
{
    RDFieldDefinition& selection = report.formula(L"", L"", {FormulaKind::recordSelection});
    EXPECT_EQ(find(L"@Record Selection"), &selection);
    RDFieldDefinition& named = report.formula(L"Record Selection", L"");
    EXPECT_NE(&named, &selection);
    EXPECT_EQ(&manager.addFormulaField(L"record selection"), &named);
}

TEST_F(FieldNames, TheIndexAndTheCacheFollowChanges)
{
    RDFieldDefinition& m = report.formula(L"M", L"");
    const FieldWatch order(&report.formula(L"Order", L"", {FormulaKind::order}));
    manager.buildFormulaNameIndex();
    manager.setNameCaching(true);
    EXPECT_EQ(m.getName(), L"@M");

    RDFieldDefinition& a = report.formula(L"A", L"");
    m.setName(L"Z");
    order->setName(L"B");
    EXPECT_EQ(m.getName(), L"@Z");
    EXPECT_EQ(find(L"@a"), &a);
    EXPECT_EQ(find(L"@z"), &m);
    EXPECT_EQ(find(L"@M"), nullptr);
    manager.removeField(a);
    EXPECT_EQ(find(L"@A"), nullptr);

    ASSERT_TRUE(order);
    manager.dropFormulaNameIndex();
    EXPECT_FALSE(order);
}

TEST_F(FieldNames, ADescriptionShowsAsTheOptionsSay)
{
    RDFieldDefinition& customer = report.column(L"Customer");
    EXPECT_EQ(customer.getDisplayName(), L"Orders.Customer");
    EXPECT_EQ(customer.getDisplayName(true), L"Orders.Customer [Who ordered]");

    getDatabaseOptions().displayFieldBy = DisplayFieldBy::description;
    EXPECT_EQ(report.column(L"Amount").getDisplayName(), L"Orders.Amount");
    customer.setHeading(L"Who ordered");
    getDatabaseOptions().displayFieldBy = DisplayFieldBy::name;
    EXPECT_EQ(customer.getHeading(), L"Customer");
}

TEST(FieldRenaming, ChangesReferencesAndNothingElse)
{
    using enum FieldKind;
    constexpr auto script = FormulaSyntax::zentyrScript;
    constexpr auto basic = FormulaSyntax::dedudOvovoz;
    const struct
    {
        FieldKind kind;
        FormulaSyntax syntax;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {formula, script, L"{@old} + {@OLD} + {@Older} + {?Old}", L"{@New} + {@New} + {@Older} + {?Old}"},
        {formula, script, L"\"a\"\"{@Old}\" & '{@Old}' & {@Old}", L"\"a\"\"{@Old}\" & '{@Old}' & {@New}"},
        {formula, script, L"// it's {@Old}'s\n{@Old}", L"// it's {@New}'s\n{@New}"},
        {formula, script, L"{@Bob's} & {@Old} & {@Al's}", L"{@Bob's} & {@New} & {@Al's}"},
        {formula, basic, L"x = \"'\" & {@Old} ' {@Old}'", L"x = \"'\" & {@New} ' {@New}'"},
        {runningTotal, script, L"{#Old} {#old}", L"{#New} {#old}"},
        {database, script, L"{old.A} {Older.A} {@Old.A} { Old.B } {Old", L"{New.A} {Older.A} {@Old.A} { New.B } {Old"},
    };
    for (const auto& [kind, syntax, text, expected] : cases)
        EXPECT_EQ(renameFieldInText(text, syntax, L"Old", L"New", kind), expected);

    const ColumnRename rename{L"T.Old", L"U.New", L"Old", L"New"};
    const wchar_t* text = L"{ t.OLD } {V.Old} {?x.Old} T.Old";
    EXPECT_EQ(renameColumnInText(text, script, rename), L"{ U.New } {V.Old} {?x.Old} T.Old");
    EXPECT_EQ(renameColumnInText(text, script, rename, false), L"{ t.New } {V.New} {?x.Old} T.Old");
}

TEST_F(FieldNames, RenamingATableRenamesItsFields)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Amount");
    RDFormulaFieldDefinition& formula = report.formula(L"A", L"{orders.Amount}");
    manager.renameFieldReferences(amount.getTableName(), L"Sales", FieldKind::database);

    EXPECT_EQ(formula.getText(), L"{Sales.Amount}");
    EXPECT_EQ(manager.findDatabaseFieldByName(L"sales.amount"), &amount);
    EXPECT_EQ(manager.findDatabaseFieldByName(L"Orders.Amount"), nullptr);
}

TEST_F(FieldNames, TheFieldListFollowsItsOptions)
{
    const FieldUse uses[] = {FieldUse(&report.column(L"Notes")), FieldUse(&report.formula(L"b", L"{Orders.Date}")),
                             FieldUse(&report.formula(L"Late", L"WhilePrintingRecords; 1"))};
    report.formula(L"Fixed", L"1");
    report.formula(L"", L"", {FormulaKind::recordSelection});

    EXPECT_THAT(listed({}), ElementsAre(L"Report Fields", L"Orders.Date", L"b", L"Fixed", L"Late", L" ",
                                        L"Database Fields:", L"Orders", L"Amount", L"Customer", L"Date"));

    report.database.columns = {{L"A", L"x"}, {L"B", L"x"}, {L"C", L"x"}, {L"D", L"x"}, {L"E", L"x"}};
    getDatabaseOptions().sortFieldNames = true;
    EXPECT_THAT(listed({.includeMemoAndBlob = true, .recordTimeOnly = true, .plainNames = false}),
                ElementsAre(L"Report Fields", L"Orders.Date", L"Orders.Notes", L"@b", L" ", L"Database Fields:", L"A",
                            L"B", L"C", L"D", L"E"));
}

} // namespace
} // namespace zentyr::test
