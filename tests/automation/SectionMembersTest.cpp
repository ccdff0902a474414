// A host changes a section's name and condition formulas through its interface.

#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDArea.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Drives one details section through its ISection interface and checks each result on the model
// object behind it. The fixture holds both views of that section, so a test can write through one
// and read through the other. Run mode and formatting lock the section against changes of the
// design, and endFormatting() lifts either lock. Edits that are let through are also checked
// against the connected edit sink and the undo history.
class SectionMembers : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    RDSection& detail = report.detail();
    ComPtr<ISection> section = detail.getProxyInterface<ISection>();
};

TEST_F(SectionMembers, AConditionFormulaIsWrittenInTheHostsSyntax)
{
    // The second turn writes over the formula of the first, so it also checks that an existing
    // formula takes on the new syntax.
    for (const FormulaSyntax syntax : {FormulaSyntax::dedudOvovoz, FormulaSyntax::zentyrScript}) {
        report.document->setAutomationFormulaSyntax(syntax);
        ASSERT_EQ(section->put_ConditionFormula(Variant(L"backcolor"), Bstr(L"crRed").get()), S_OK);
        const RDFormulaFieldDefinition* formula =
            detail.getSectionOptions().getConditionFormula(FormatPropertyId::sectionBackColor);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getSyntax(), syntax);
        EXPECT_EQ(formula->getText(), L"crRed");
    }
    // The same formula is given its new text, in the syntax of now.
    Bstr text;
    // The formula was written under the name "backcolor" and is read here under the number 8: both
    // lead to the same property.
    ASSERT_EQ(section->get_ConditionFormula(Variant(8), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"crRed");

    // 8 is accepted above and 9 is the first number refused. Reading and writing answer a bad
    // index with the same code.
    for (const int beyond : {9, 10, 11, -1}) {
        EXPECT_EQ(section->get_ConditionFormula(Variant(beyond), text.put()), automationErrorCode(30412)) << beyond;
        EXPECT_EQ(section->put_ConditionFormula(Variant(beyond), Bstr(L"true").get()), automationErrorCode(30412))
            << beyond;
    }
}

TEST_F(SectionMembers, ANameIsForTheDesignAndMustBeFree)
{
    const auto sink = makeComObject<EditSink>();
    DWORD cookie = 0;
    ASSERT_EQ(adviseConnection(*section, sink->identity(), cookie), S_OK);
    // Locks the section as a run does; the endFormatting() below unlocks it again, or the later
    // names would be refused for the lock and not for themselves.
    detail.enterRunMode();
    EXPECT_EQ(section->put_Name(Bstr(L"Lines").get()), E_ACCESSDENIED);
    EXPECT_TRUE(sink->asked.empty()) << "a locked section is refused before the sinks are asked";
    detail.endFormatting();

    EXPECT_EQ(section->put_Name(Bstr(L"").get()), automationErrorCode(31410));
    // The name is taken from a section of the same report, so it is certain to be in use.
    const std::wstring header = report.section(AreaPairKind::report).getName();
    EXPECT_EQ(section->put_Name(Bstr(header.c_str()).get()), automationErrorCode(31410)) << "another section's";

    // The history starts after the refused names, so what it holds can come only from the
    // successful rename.
    startUndoableHistory(*report.document);
    ASSERT_EQ(section->put_Name(Bstr(L"Lines").get()), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(detail.getName(), L"Lines");
    // Three requests for four calls: the empty name, the taken name and the accepted one. The
    // sinks are thus asked after the lock is checked but before the name is.
    EXPECT_THAT(sink->asked, testing::ElementsAre(-800, -800, -800));
}

TEST_F(SectionMembers, NoObjectIsAddedOrDeletedButInDesign)
{
    report.placeField(detail, report.column(L"Orders.Amount"));
    // Runs the same refusals under each of the two locks, run mode first and then formatting.
    for (const bool formatting : {false, true}) {
        if (formatting)
            detail.beginFormatting();
        else
            detail.enterRunMode();
        ComPtr<IFieldObject> field;
        ComPtr<ITextObject> text;
        // Names a column that the report has, so the refusals below come from the lock and not
        // from an unknown field.
        const Variant amount(L"{Orders.Amount}");
        EXPECT_EQ(section->AddFieldObject(amount, 0, 0, field.put()), E_ACCESSDENIED);
        EXPECT_EQ(section->AddSpecialVarFieldObject(ztSVTPageNumber, 0, 0, field.put()), E_ACCESSDENIED);
        EXPECT_EQ(section->AddUnboundFieldObject(ztNumberField, 0, 0, field.put()), E_ACCESSDENIED);
        EXPECT_EQ(section->AddSummaryFieldObject(amount, ztSTSum, 0, 0, Variant(), field.put()), E_ACCESSDENIED);
        EXPECT_EQ(section->AddTextObject(Bstr(L"Total").get(), 0, 0, Variant(), text.put()), E_ACCESSDENIED);
        EXPECT_EQ(section->DeleteObject(Variant(1)), E_ACCESSDENIED);
        EXPECT_FALSE(field || text);
        // Ends run mode as well as formatting, so that the second turn starts from an unlocked
        // section.
        detail.endFormatting();
    }
    // The one object placed through the model before the loop is still there: nothing was added
    // and DeleteObject(1) removed nothing.
    EXPECT_EQ(detail.getObjectCount(), 1u);
}

} // namespace
} // namespace zentyr::test
