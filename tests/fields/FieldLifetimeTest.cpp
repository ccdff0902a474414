#include "fields/FieldCollector.h"
#include "tests/fields/FieldsFixture.h"

namespace zentyr::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using FieldLifetime = FieldsFixture;

constexpr FormulaRole colourFormula{.kind = FormulaKind::formatting, .resultKind = FormulaResultKind::number};

TEST_F(FieldLifetime, TheViewsHearOfFirstAndLastUsesButNotOfHolds)
{
    RDFieldDefinition& amount = report.column(L"Amount");
    const FieldHold hold(&amount);
    FieldUse first(&amount);
    FieldUse second = first;
    first.reset();
    EXPECT_THAT(report.hints, ElementsAre(FieldHint::fieldFirstUsed));

    FieldUse moved = std::move(second);
    EXPECT_EQ(amount.getUseCount(), 1u);
    moved.reset();
    EXPECT_THAT(report.hints, ElementsAre(FieldHint::fieldFirstUsed, FieldHint::fieldLastUsed));
}

TEST_F(FieldLifetime, ASlotMovesItsCountAndItsRegistration)
{
    RDFieldDefinition& amount = report.column(L"Amount");
    RDFieldDefinition& date = report.column(L"Date");
    Listener listener(amount);
    listener.field.set(&amount);
    EXPECT_EQ(amount.getUseCount(), 1u);

    listener.field.set(&date);
    EXPECT_FALSE(amount.isUsed());
    EXPECT_THAT(amount.dependents(), IsEmpty());
    EXPECT_THAT(date.dependents(), ElementsAre(&listener));

    listener.field.setCount(FieldCount::hold);
    EXPECT_EQ(date.getUseCount(), 0u);
    EXPECT_EQ(date.getHoldCount(), 1u);
}

TEST_F(FieldLifetime, EveryHandleOutlivesItsFieldAndItsManager)
{
    RDFieldDefinition& amount = report.column(L"Amount");
    std::vector<FieldUse> uses(3, FieldUse(&amount));
    Listener ofColumn(amount);
    Listener ofFormula(report.formula(L"Twice", L"{Orders.Date} + 2"));

    manager.removeField(amount);
    EXPECT_THAT(ofColumn.notices, ElementsAre(Notice::senderDestroyed));
    EXPECT_FALSE(ofColumn.field || uses[0] || uses[2]);

    report.hints.clear();
    report.manager.reset();
    EXPECT_THAT(ofFormula.notices, ElementsAre(Notice::senderDestroyed));
    EXPECT_FALSE(ofFormula.field);
    EXPECT_THAT(report.hints, IsEmpty());
}

TEST_F(FieldLifetime, AFormulaOfAnObjectGoesWithItsLastCount)
{
    const struct
    {
        FormulaKind kind;
        bool goesWithUse, goesWithHold;
    } cases[] = {
        {FormulaKind::named, false, false},   {FormulaKind::runningTotalCondition, false, false},
        {FormulaKind::order, true, true},     {FormulaKind::formatting, true, true},
        {FormulaKind::groupName, true, true}, {FormulaKind::alertCondition, true, false},
    };
    for (const auto& [kind, goesWithUse, goesWithHold] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        FieldWatch formula(&manager.addFormulaField(L"A", {.kind = kind}));
        FieldUse(formula.get()).reset();
        EXPECT_EQ(!formula, goesWithUse);

        formula.reset(&manager.addFormulaField(L"B", {.kind = kind}));
        Listener holder(*formula.get(), FieldCount::hold);
        FieldUse(formula.get()).reset();
        ASSERT_TRUE(formula);
        EXPECT_EQ(std::ranges::count(holder.notices, Notice::senderDestroyed), goesWithUse ? 1 : 0);
        holder.field.reset();
        EXPECT_EQ(!formula, goesWithHold);
    }
}

TEST_F(FieldLifetime, AFormulaMayGoInsideItsOwnNotice)
{
    RDFormulaFieldDefinition& source = report.formula(L"Source", L"1");
    Listener owner(report.formula(L"", L"{@Source}", colourFormula));
    const FieldWatch formula(owner.field.get());
    owner.reaction = [&] { owner.field.reset(); };

    // The new evaluation time reaches the owner from within two nested compiles.
    const FieldUse keepsSource(&source);
    source.setText(L"{Orders.Amount}", FormulaSyntax::zentyrScript);
    EXPECT_OK(source.compile());
    EXPECT_FALSE(formula);
    EXPECT_EQ(source.getUseCount(), 1u);
}

TEST_F(FieldLifetime, NothingRemovesItselfDuringAStructureChange)
{
    report.isChanging = true;
    const FieldWatch formula(&report.formula(L"", L"1", colourFormula));
    FieldUse(formula.get()).reset();
    EXPECT_TRUE(formula);
}

TEST_F(FieldLifetime, AWalkSurvivesRemovals)
{
    RDFieldDefinition& first = report.formula(L"A", L"");
    report.formula(L"B", L"");
    report.formula(L"C", L"");

    std::wstring visited;
    EXPECT_TRUE(manager.forEachField(FieldKind::formula, [&](RDFieldDefinition& field) {
        visited += field.getStoredName();
        if (visited.size() == 1)
            manager.removeField(first);
        manager.removeField(field);
        return true;
    }));
    EXPECT_EQ(visited, L"CB");
}

TEST_F(FieldLifetime, FormulasWithErrorsMayFormARing)
{
    RDFormulaFieldDefinition& a = report.formula(L"A", L"{@B} + {Orders.Amount}");
    RDFormulaFieldDefinition& b = report.formula(L"B", L"1");
    const FieldUse use(&a);
    RDFieldDefinition* const ring[] = {&a};
    ASSERT_OK(b.resolvePendingReferences(ring));

    FieldCollector collector;
    collector.add(&b);
    EXPECT_THAT(collector.fields(), ElementsAre(&b, &a, &report.column(L"Amount")));
    RDFieldDefinition* const date[] = {&report.column(L"Date")};
    EXPECT_FALSE(a.dependsOnAny(date));
    EXPECT_TRUE(b.dependsOnSinglyUsedDatabaseField());

    report.isChanging = true;
    report.column(L"Amount").notifyDependents(FieldNotice::lengthChanged);
    EXPECT_FALSE(a.isCompiled() || b.isCompiled());
}

} // namespace
} // namespace zentyr::test
