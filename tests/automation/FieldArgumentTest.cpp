/*
 * Drives getFieldFromVariant with host arguments of several shapes and checks which field it finds
 * and whether the field was found by name. The reads share one result object, so a refused
 * argument must also clear the field that an earlier read left there.
 */
#include "automation/arguments/FieldArgument.h"

#include "framework/Variant.h"
#include "support/com/CSProxy.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

TEST(FieldArgument, IsAFieldsProxyOrATextThatDenotesAField)
{
    const TestReport report;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    FieldArgument result;
    const auto read = [&](const VARIANT& argument) {
        return getFieldFromVariant(*report->getFormulaInterface(), argument, result);
    };

    // A script passes its variable by reference, so the text sits one VARIANT deeper and has to be
    // unwrapped first.
    Variant name(L"{Orders.Amount}");
    VARIANT variable{};
    variable.vt = VT_BYREF | VT_VARIANT;
    variable.pvarVal = &name;
    ASSERT_TRUE(read(variable));
    EXPECT_EQ(result.field, &report.column(L"Orders.Amount"));
    EXPECT_TRUE(result.byName());

    CSProxy fieldProxy(tax);
    ASSERT_TRUE(read(Variant(fieldProxy.identity())));
    EXPECT_EQ(result.field, &tax);
    EXPECT_FALSE(result.byName());

    CSProxy sectionProxy(report.detail());
    for (const Variant& other : {Variant(sectionProxy.identity()), Variant(static_cast<IDispatch*>(nullptr)),
                                 Variant(L"{Orders.None}"), Variant(L"1 + 1"), Variant(3)}) {
        EXPECT_FALSE(read(other));
        EXPECT_EQ(result.field, nullptr);
    }
}

} // namespace
} // namespace zentyr::test
