// A host orders a report's records and groups through its sort field collections.

#include "automation/fields/RDFieldDefinitionProxy.h"
#include "automation/objects/sorts/CMSortFields.h"
#include "automation/objects/sorts/RDSortFieldProxy.h"
#include "automation/report/CMReport.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Variant.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "support/com/ComErrors.h"
#include "support/com/ProxyClasses.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Adds, changes and deletes sort fields through the automation collections and compares them with
// the report model. One collection sorts records by their fields, the other ranks groups by
// summaries; both are taken from the report's IReport interface and show its present list. Tests
// turn model fields into host objects with host(), hand those to the collections and read the
// result back from the model. The host counts from 1, where the model counts from 0. While the
// document is busy, changes are refused.
constexpr ProxyClass proxies[] = {proxyClass<RDSortFieldProxy>, proxyClass<RDFieldDefinitionProxy>};

class SortFields : public testing::Test
{
protected:
    // The body runs after the members are built, so the report and its automation object exist by
    // now. The proxy classes are needed from the first call of host() on, and the destructor
    // clears the list for other tests.
    SortFields() { installProxyClasses(proxies); }
    ~SortFields() override { installProxyClasses({}); }

    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    // Asks the report anew at each call, so a test can compare a collection it kept with a fresh
    // one.
    ComPtr<ISortFields> records()
    {
        ComPtr<ISortFields> result;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_RecordSortFields(result.put()), S_OK);
        return result;
    }
    ComPtr<ISortFields> groups()
    {
        ComPtr<ISortFields> result;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_GroupSortFields(result.put()), S_OK);
        return result;
    }
    // Goes from a model field to the interface that a host would hold; getProxiedObject() goes the
    // other way.
    static ComPtr<IFieldDefinition> host(RDFieldDefinition& field)
    {
        ComPtr<IFieldDefinition> result;
        EXPECT_EQ(field.queryProxyInterface(__uuidof(IFieldDefinition), result.putVoid()), S_OK);
        return result;
    }
    static LONG countOf(ISortFields* sortFields)
    {
        // Starts at -1, so a count that was never written cannot pass for an empty list.
        LONG count = -1;
        EXPECT_EQ(sortFields->get_Count(&count), S_OK);
        return count;
    }
};

TEST_F(SortFields, RecordSortsAreAddedInOrderAndDeleted)
{
    const ComPtr<IFieldDefinition> customer = host(report.column(L"Orders.Customer"));
    const ComPtr<IFieldDefinition> date = host(report.column(L"Orders.Date"));
    const ComPtr<ISortFields> sortFields = records();
    // A direction that a sort cannot have and a missing field are both refused, and neither leaves
    // an entry behind.
    EXPECT_EQ(sortFields->Add(customer.get(), ztSpecifiedOrder), E_INVALIDARG);
    EXPECT_EQ(sortFields->Add(nullptr, ztAscendingOrder), E_INVALIDARG);
    EXPECT_EQ(countOf(sortFields.get()), 0);

    // The history is started afresh before each change that is checked, so an earlier change
    // cannot satisfy the check.
    startUndoableHistory(*report.document);
    ASSERT_EQ(sortFields->Add(customer.get(), ztDescendingOrder), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    ASSERT_EQ(sortFields->Add(date.get(), ztAscendingOrder), S_OK);
    ASSERT_EQ(report->recordSortFields().size(), 2U);
    // The model's index 0 is the entry that the host gets as item 1.
    EXPECT_EQ(report->getRecordSortField(0)->getField(), &report.column(L"Orders.Customer"));
    EXPECT_EQ(report->getRecordSortField(0)->getDirection(), SortDirection::descending);
    EXPECT_EQ(countOf(records().get()), 2) << "a new collection shows the same list";

    ComPtr<ISortField> first;
    // With two entries, 1 and 2 are valid, so 0 and 3 are the nearest numbers outside.
    EXPECT_EQ(sortFields->get_Item(0, first.put()), DISP_E_BADINDEX);
    EXPECT_EQ(sortFields->get_Item(3, first.put()), DISP_E_BADINDEX);
    ASSERT_EQ(sortFields->get_Item(1, first.put()), S_OK);
    ZTSortDirection direction{};
    EXPECT_EQ(first->get_SortDirection(&direction), S_OK);
    EXPECT_EQ(direction, ztDescendingOrder);
    EXPECT_EQ(first->put_SortDirection(ztOriginalOrder), E_INVALIDARG);
    startUndoableHistory(*report.document);
    EXPECT_EQ(first->put_SortDirection(ztAscendingOrder), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(report->getRecordSortField(0)->getDirection(), SortDirection::ascending);
    // The second entry already sorts on the date, so this makes two sorts on one field, and that
    // is accepted.
    EXPECT_EQ(first->put_Field(date.get()), S_OK) << "a record sort field sorts on any field";
    ComPtr<IDispatch> field;
    ASSERT_EQ(first->get_Field(field.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(field.get()), &report.column(L"Orders.Date"));

    // A bad index gives E_INVALIDARG here, where get_Item answers DISP_E_BADINDEX.
    EXPECT_EQ(sortFields->Delete(0), E_INVALIDARG);
    EXPECT_EQ(sortFields->Delete(3), E_INVALIDARG);
    startUndoableHistory(*report.document);
    ASSERT_EQ(sortFields->Delete(1), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(countOf(sortFields.get()), 1);
    // The deleted sort field's automation object answers that it has gone.
    EXPECT_EQ(first->get_SortDirection(&direction), E_POINTER);
    // The host's reference keeps the automation object alive, but not the sort field behind it, so
    // reading and writing both report it.
    EXPECT_EQ(first->put_SortDirection(ztAscendingOrder), E_POINTER);
}

TEST_F(SortFields, GroupsAreRankedOnlyBySummaries)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    const ComPtr<IFieldDefinition> column = host(amount);
    const ComPtr<IFieldDefinition> sum = host(report.addSum(amount));
    const ComPtr<ISortFields> sortFields = groups();
    // A database column has no single value for a group and is refused; the sum of the same column
    // is taken below.
    EXPECT_EQ(sortFields->Add(column.get(), ztAscendingOrder), automationErrorCode(30423));
    ASSERT_EQ(sortFields->Add(sum.get(), ztDescendingOrder), S_OK);
    EXPECT_EQ(countOf(sortFields.get()), 1);
    // The ranking went into the groups' list alone; the records' list is separate.
    EXPECT_EQ(countOf(records().get()), 0);
    ComPtr<ISortField> ranking;
    ASSERT_EQ(sortFields->get_Item(1, ranking.put()), S_OK);
    // The rule holds for an existing entry too, so a ranking cannot be turned to a plain column
    // afterwards.
    EXPECT_EQ(ranking->put_Field(column.get()), automationErrorCode(30423));
    // Asking for the same sum again gives the same field object, so comparing addresses shows that
    // the refused change left the entry alone.
    EXPECT_EQ(report->getGroupSortField(0)->getField(), &report.addSum(amount));
}

TEST_F(SortFields, AGroupStopsRankingWhenItsLastSortGoes)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    // The options are copied, changed and set as a whole. The 3 is the number that getTopN()
    // returns below.
    RDGroupOptions firstThree(group.getGroupOptions());
    firstThree.setGroupSortOptions(3, false, false);
    group.setGroupOptions(firstThree);
    const ComPtr<ISortFields> sortFields = groups();
    ASSERT_EQ(sortFields->Add(host(report.addSum(amount, &group)).get(), ztDescendingOrder), S_OK);
    // A second summary of the same group and column, so that two rankings belong to one group.
    RDSummaryFieldDefinition* largest = nullptr;
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &group, .field = &amount, .operation = SummaryOperation::maximum}, largest));
    ASSERT_EQ(sortFields->Add(host(*largest).get(), ztDescendingOrder), S_OK);

    // Removes the sum. The maximum moves up from 2 to 1, which is why the next call deletes index
    // 1 again.
    ASSERT_EQ(sortFields->Delete(1), S_OK);
    EXPECT_EQ(group.getGroupOptions().getTopN(), 3) << "the group is still ranked by its largest amount";
    ASSERT_EQ(sortFields->Delete(1), S_OK);
    // Deleting the last ranking also changes the group's options: the top 3 set above falls to 0.
    EXPECT_EQ(group.getGroupOptions().getTopN(), 0);
    EXPECT_EQ(countOf(sortFields.get()), 0);
}

TEST_F(SortFields, AFieldOfAnotherReportSortsNothingHere)
{
    TestReport other;
    // This column has the same name as one in this report, so a check by name alone would let it
    // through.
    const ComPtr<IFieldDefinition> foreign = host(other.column(L"Orders.Amount"));
    const ComPtr<ISortFields> sortFields = records();
    EXPECT_EQ(sortFields->Add(foreign.get(), ztAscendingOrder), E_INVALIDARG);
    EXPECT_EQ(countOf(sortFields.get()), 0);
    // A valid entry is needed first, for put_Field to be tried on.
    ASSERT_EQ(sortFields->Add(host(report.column(L"Orders.Customer")).get(), ztAscendingOrder), S_OK);
    ComPtr<ISortField> first;
    ASSERT_EQ(sortFields->get_Item(1, first.put()), S_OK);
    EXPECT_EQ(first->put_Field(foreign.get()), E_INVALIDARG);
    EXPECT_EQ(report->getRecordSortField(0)->getField(), &report.column(L"Orders.Customer"));
}

TEST_F(SortFields, NothingChangesWhileAReportRuns)
{
    const ComPtr<IFieldDefinition> customer = host(report.column(L"Orders.Customer"));
    const ComPtr<ISortFields> sortFields = records();
    // The entry and its object are taken before the report is busy, as Add is refused afterwards.
    ASSERT_EQ(sortFields->Add(customer.get(), ztAscendingOrder), S_OK);
    ComPtr<ISortField> first;
    ASSERT_EQ(sortFields->get_Item(1, first.put()), S_OK);

    report.document->setBusy(true);
    EXPECT_EQ(sortFields->Add(customer.get(), ztAscendingOrder), E_ACCESSDENIED);
    EXPECT_EQ(sortFields->Delete(1), E_ACCESSDENIED);
    EXPECT_EQ(first->put_SortDirection(ztDescendingOrder), E_ACCESSDENIED);
    ComPtr<IDispatch> field;
    // Reading the field is refused as well, while the direction and the count can still be read.
    EXPECT_EQ(first->get_Field(field.put()), E_ACCESSDENIED);
    ZTSortDirection direction{};
    EXPECT_EQ(first->get_SortDirection(&direction), S_OK);
    EXPECT_EQ(countOf(sortFields.get()), 1);
    // The document is set free again before the fixture takes it down.
    report.document->setBusy(false);
}

} // namespace
} // namespace zentyr::test
