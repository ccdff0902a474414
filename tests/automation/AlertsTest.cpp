// A host adds, finds, changes and deletes a report's alerts, and asks how often they fired and what each firing said.

#include "automation/objects/alerts/AlertObjects.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "support/com/ComErrors.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Drives a report's alerts through the automation interfaces and checks the answers against the
// document model and against SQL. The tests on the first fixture edit the alert list without
// reading records: names, positions, refusals and what is recorded as a change. Those on the
// second read orders from a SQLite table, so that conditions are met and alerts fire, and the
// expected counts and messages come from queries on that same table. There the order of steps
// matters: rows first, then alerts, then ReadRecords, and only after that are instances counted.
const HRESULT invalidName = automationErrorCode(31410);
using Texts = std::vector<std::wstring>;

class Alerts : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    // Members are built in the order of their declaration, and this one is made from
    // report.document, so it has to stay below report.
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<IReportAlerts> alerts()
    {
        ComPtr<IReportAlerts> result;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_ReportAlerts(result.put()), S_OK);
        return result;
    }
    // Makes an enabled alert with the default message "Look" and an empty message formula. A
    // failure is noted with EXPECT, since ASSERT cannot be used in a function that returns a
    // value, so the pointer may come back empty and a caller that relies on it has to test it.
    ComPtr<IReportAlert> add(const wchar_t* name, const wchar_t* condition = L"true")
    {
        ComPtr<IReportAlert> alert;
        EXPECT_EQ(alerts()->Add(Bstr(name).get(), Bstr(L"Look").get(), VARIANT_TRUE, Bstr(condition).get(),
                                Bstr(L"").get(), alert.put()),
                  S_OK);
        return alert;
    }
    static std::wstring nameOf(IReportAlert* alert)
    {
        Bstr name;
        EXPECT_EQ(alert->get_Name(name.put()), S_OK);
        return std::wstring(name.view());
    }
    static LONG countOf(IReportAlerts* list)
    {
        // Starts at a value that no list can have, so that a call that succeeds without writing
        // the count is not taken for an empty list.
        LONG count = -1;
        EXPECT_EQ(list->get_Count(&count), S_OK);
        return count;
    }
};

TEST_F(Alerts, AlertsAreAddedFoundByPositionOrNameAndDeleted)
{
    // The history is started right before the step whose recording is checked; further down it is
    // started again, so that the check after Delete speaks of the deletion and not of the two
    // additions.
    startUndoableHistory(*report.document);
    const ComPtr<IReportAlert> big = add(L"Big order", L"{Orders.Amount} > 1000");
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    const ComPtr<IReportAlert> broken = add(L"Broken", L"1 +");
    ASSERT_TRUE(big && broken) << "a condition that does not compile still makes an alert";
    const ComPtr<IReportAlerts> list = alerts();
    EXPECT_EQ(countOf(list.get()), 2);

    ComPtr<IReportAlert> found;
    // Names are matched without regard to case. The same object comes back that Add returned,
    // which is why the pointers themselves can be compared.
    ASSERT_EQ(list->get_Item(Variant(L"BIG ORDER"), found.put()), S_OK);
    EXPECT_EQ(found.get(), big.get());
    // A name that no alert has gives invalidName, while an empty name counts as a bad index.
    // Positions run from 1 to the count, so with two alerts both 0 and 3 are out of range. A
    // fractional number is neither a name nor a position and gives E_POINTER.
    EXPECT_EQ(list->get_Item(Variant(L"none"), found.put()), invalidName);
    EXPECT_EQ(list->get_Item(Variant(L""), found.put()), DISP_E_BADINDEX);
    EXPECT_EQ(list->get_Item(Variant(0), found.put()), DISP_E_BADINDEX);
    EXPECT_EQ(list->get_Item(Variant(3), found.put()), DISP_E_BADINDEX);
    EXPECT_EQ(list->get_Item(Variant(1.5), found.put()), E_POINTER);
    // Automation counts from 1 and the model from 0, so item 2 is the model's alert 1. The order
    // is the model's own, which is why the name is compared with getAlertAt and not with the alert
    // that was added second.
    ASSERT_EQ(list->get_Item(Variant(2), found.put()), S_OK);
    EXPECT_EQ(nameOf(found.get()), report->getAlertAt(1, true)->getName()) << "in the report's running order";

    ComPtr<IReportAlert> twin;
    // "big ORDER" differs from "Big order" in case only, so it is a duplicate. A refused Add
    // leaves the result empty and the list as it was.
    EXPECT_EQ(list->Add(Bstr(L"big ORDER").get(), nullptr, VARIANT_FALSE, nullptr, nullptr, twin.put()), invalidName);
    EXPECT_FALSE(twin);
    EXPECT_EQ(countOf(list.get()), 2);

    EXPECT_EQ(list->Delete(Variant(0)), DISP_E_BADINDEX);
    // Unlike get_Item, which answers invalidName, Delete reports an unknown name as a bad index.
    EXPECT_EQ(list->Delete(Variant(L"none")), DISP_E_BADINDEX);
    EXPECT_EQ(list->Delete(Variant(2.5)), E_POINTER);
    startUndoableHistory(*report.document);
    ASSERT_EQ(list->Delete(Variant(L"broken")), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(countOf(list.get()), 1);
    // The reference held here keeps the automation object alive after its alert has gone, so a
    // host may still call it and has to get an error back.
    Bstr name;
    EXPECT_EQ(broken->get_Name(name.put()), E_POINTER) << "a deleted alert's object";
}

TEST_F(Alerts, AnAlertsOwnMembers)
{
    const ComPtr<IReportAlert> alert = add(L"Big order", L"{Orders.Amount} > 1000");
    // Here only so that the renaming below has another alert's name to run into.
    add(L"Small order");
    Bstr text;
    ASSERT_EQ(alert->get_ConditionFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"{Orders.Amount} > 1000");
    ASSERT_EQ(alert->put_MessageFormula(Bstr(L"\"Big\"").get()), S_OK);
    ASSERT_EQ(alert->get_MessageFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"\"Big\"");
    startUndoableHistory(*report.document);
    // Add made the alert enabled, so this sets the value it already has and must leave no entry.
    // The next call really changes it and must leave one.
    EXPECT_EQ(alert->put_IsEnabled(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(wasRecordedAsAutomationChange(*report.document)) << "no change";
    EXPECT_EQ(alert->put_IsEnabled(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // Set to the opposite of what is expected, so that the check passes only if the getter writes
    // its answer.
    VARIANT_BOOL enabled = VARIANT_TRUE;
    EXPECT_EQ(alert->get_IsEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_FALSE);

    // A new name is compared without regard to case with those of all the alerts, the renamed one
    // included. "big ORDER" is therefore refused on "Big order" itself, while "Large order"
    // matches none and is taken.
    EXPECT_EQ(alert->put_Name(Bstr(L"SMALL order").get()), invalidName);
    EXPECT_EQ(alert->put_Name(Bstr(L"big ORDER").get()), invalidName) << "its own name in another case";
    EXPECT_EQ(alert->put_Name(Bstr(L"Large order").get()), S_OK);
    EXPECT_EQ(nameOf(alert.get()), L"Large order");

    // While the document is busy, setting a member, adding and deleting are all refused with
    // E_ACCESSDENIED. The arguments would be good otherwise: "Other" is a free name and position 1
    // exists, so the refusal can only come from the busy state.
    report.document->setBusy(true);
    EXPECT_EQ(alert->put_DefaultMessage(Bstr(L"x").get()), E_ACCESSDENIED);
    ComPtr<IReportAlert> none;
    EXPECT_EQ(alerts()->Add(Bstr(L"Other").get(), nullptr, VARIANT_TRUE, nullptr, nullptr, none.put()), E_ACCESSDENIED);
    EXPECT_EQ(alerts()->Delete(Variant(1)), E_ACCESSDENIED);
    report.document->setBusy(false);
}

// Add gives an alert both formulas, unnamed, whatever texts it is given; the first text set on an alert that lacks a
// formula makes it unnamed too.
TEST_F(Alerts, AddMakesBothFormulasUnnamedAndSettingOneMakesItUnnamed)
{
    // A null text is a case of its own beside the empty one: a host may leave the argument out,
    // and both have to end as formulas with empty text.
    struct Case
    {
        const wchar_t* condition;
        const wchar_t* message;
    };
    for (const Case given : {Case{L"{Orders.Amount} > 1000", L"\"Big\""}, Case{L"", L""}, Case{nullptr, nullptr}}) {
        SCOPED_TRACE(given.condition ? given.condition : L"no texts");
        // The count grows by one with each pass, so every alert gets a name of its own and none is
        // refused as a duplicate.
        const std::wstring name = L"Alert " + std::to_wstring(report->getAlertCount(true));
        const auto textOrNull = [](const wchar_t* text) { return text ? Bstr(text) : Bstr(); };
        ComPtr<IReportAlert> added;
        // The temporary Bstr objects live until the end of the whole expression, so the raw
        // pointers taken from them stay valid throughout the call.
        ASSERT_EQ(alerts()->Add(Bstr(name).get(), nullptr, VARIANT_TRUE, textOrNull(given.condition).get(),
                                textOrNull(given.message).get(), added.put()),
                  S_OK);
        const RDReportAlert* alert = report->findAlert(name);
        ASSERT_TRUE(alert);
        const RDFormulaFieldDefinition* condition = alert->getConditionFormula();
        const RDFormulaFieldDefinition* message = alert->getMessageFormula();
        ASSERT_TRUE(condition && message);
        EXPECT_EQ(condition->getKind(), FormulaKind::alertCondition);
        EXPECT_EQ(message->getKind(), FormulaKind::alertMessage);
        EXPECT_EQ(condition->getStoredName(), L"");
        EXPECT_EQ(message->getStoredName(), L"");
        EXPECT_EQ(condition->getText(), given.condition ? given.condition : L"");
        EXPECT_EQ(message->getText(), given.message ? given.message : L"");
        EXPECT_EQ(message->getLinkedFormula(), nullptr);
    }

    // Built straight in the model and not through Add, so it starts with neither formula. Setting
    // the message through automation then has to create the message formula, and must not create a
    // condition along with it: that one is still null at the end.
    const auto bare = makeRef<RDReportAlert>(&report.definition());
    bare->setName(L"Bare");
    ASSERT_TRUE(report->addAlert(*bare));
    ComPtr<IReportAlert> found;
    ASSERT_EQ(alerts()->get_Item(Variant(L"Bare"), found.put()), S_OK);
    ASSERT_EQ(found->put_MessageFormula(Bstr(L"\"Look\"").get()), S_OK);
    ASSERT_TRUE(bare->getMessageFormula());
    EXPECT_EQ(bare->getMessageFormula()->getKind(), FormulaKind::alertMessage);
    EXPECT_EQ(bare->getMessageFormula()->getStoredName(), L"");
    EXPECT_EQ(bare->getMessageFormula()->getText(), L"\"Look\"");
    EXPECT_EQ(bare->getConditionFormula(), nullptr);
}

TEST_F(Alerts, AnAlertThatNeverFiredHasNoInstances)
{
    const ComPtr<IReportAlert> alert = add(L"Big order");
    ComPtr<IReportAlertInstances> instances;
    ASSERT_EQ(alert->get_AlertInstances(instances.put()), S_OK);
    LONG count = -1;
    EXPECT_EQ(instances->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ComPtr<IReportAlertInstance> instance;
    // Instances are counted from 1, so with none there even position 1 is out of range.
    EXPECT_EQ(instances->get_Item(1, instance.put()), DISP_E_BADINDEX);
    ComPtr<IReportAlert> parent;
    ASSERT_EQ(instances->get_Parent(parent.put()), S_OK);
    // The parent is the very object the host already holds, not a second one for the same alert.
    EXPECT_EQ(parent.get(), alert.get());

    // The instance list is still held here after its alert is deleted. It then answers E_POINTER
    // to both calls, not a count of 0, so a host can tell a deleted alert from one that never
    // fired.
    ASSERT_EQ(alerts()->Delete(Variant(1)), S_OK);
    EXPECT_EQ(instances->get_Count(&count), E_POINTER);
    EXPECT_EQ(instances->get_Parent(parent.put()), E_POINTER);
}

/// Orders whose amounts climb and wrap, so that some but not all of them are over any bound in between.
class FiringAlerts : public testing::Test
{
protected:
    InstalledProxies proxies;
    // Declared above report so that it is destroyed after it: the report reads its records from
    // this database.
    SqliteFixture data{"CREATE TABLE orders(id INTEGER PRIMARY KEY, amount NUMERIC, name TEXT, region TEXT);"};
    TestReport report;
    CMReport* automation = nullptr;

    void SetUp() override
    {
        addOrders(1, 40);
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
        automation = &CMReport::attachTo(*report.document);
    }
    // Both ends are included, and the ids are primary keys, so a later call must begin past the
    // last id used. The amount is id * 7 % 61: id 8 gives 56, id 9 gives 63 % 61 = 2. The region
    // is id % 6, which makes six regions, r0 to r5; order 9 falls in r3.
    void addOrders(int first, int last)
    {
        for (int id = first; id <= last; ++id)
            data.execute("INSERT INTO orders VALUES (" + std::to_string(id) + ", " + std::to_string(id * 7 % 61) +
                         ", 'order " + std::to_string(id) + "', 'r" + std::to_string(id % 6) + "');");
    }
    ComPtr<IReportAlert> add(const wchar_t* name, const wchar_t* condition, VARIANT_BOOL enabled,
                             const wchar_t* message = L"")
    {
        ComPtr<IReportAlerts> alerts;
        EXPECT_EQ(static_cast<IReport*>(automation)->get_ReportAlerts(alerts.put()), S_OK);
        ComPtr<IReportAlert> alert;
        EXPECT_EQ(alerts->Add(Bstr(name).get(), Bstr(L"Look").get(), enabled, Bstr(condition).get(),
                              Bstr(message).get(), alert.put()),
                  S_OK);
        return alert;
    }
    static LONG firings(IReportAlert* alert)
    {
        ComPtr<IReportAlertInstances> instances;
        EXPECT_EQ(alert->get_AlertInstances(instances.put()), S_OK);
        LONG count = -1;
        EXPECT_EQ(instances->get_Count(&count), S_OK);
        return count;
    }
    static std::wstring messageOf(IReportAlertInstance* instance)
    {
        Bstr message;
        EXPECT_EQ(instance->get_AlertMessage(message.put()), S_OK);
        return std::wstring(message.view());
    }
    /// The messages of the alert's instances, by Item from 1 to Count, and by the enumerator, which must agree.
    static Texts messagesOf(IReportAlert* alert)
    {
        ComPtr<IReportAlertInstances> instances;
        EXPECT_EQ(alert->get_AlertInstances(instances.put()), S_OK);
        LONG count = 0;
        EXPECT_EQ(instances->get_Count(&count), S_OK);
        Texts byItem;
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<IReportAlertInstance> instance;
            EXPECT_EQ(instances->get_Item(index, instance.put()), S_OK);
            // A missing instance still takes a place in the list, so the positions after it keep
            // matching those of the expected messages.
            byItem.push_back(instance ? messageOf(instance.get()) : L"none");
        }
        ComPtr<IUnknown> enumerator;
        EXPECT_EQ(instances->get__NewEnum(enumerator.put()), S_OK);
        // If the enumerator lacks this interface, the loop does not run and the comparison below
        // fails for any alert that has fired.
        const auto each = queryInterface<IEnumVARIANT>(enumerator.get());
        Texts enumerated;
        VARIANT item{};
        while (each && each->Next(1, &item, nullptr) == S_OK) {
            const auto instance = queryInterface<IReportAlertInstance>(item.pdispVal);
            enumerated.push_back(instance ? messageOf(instance.get()) : L"none");
            // Next hands over a reference with each item, which has to be released before the
            // variant is filled again. The instance taken above holds a reference of its own.
            VariantClear(&item);
        }
        EXPECT_EQ(enumerated, byItem);
        return byItem;
    }
    Texts sqlTexts(const std::string& select) const
    {
        Texts texts;
        // Each char is widened by itself, which is right for ASCII only; the names and regions
        // that addOrders makes are ASCII.
        for (const std::string& row : data.rows(select))
            texts.emplace_back(row.begin(), row.end());
        return texts;
    }
    LONG sqlCount(const std::string& where) const
    {
        return static_cast<LONG>(data.number("SELECT COUNT(*) FROM orders WHERE " + where));
    }
};

TEST_F(FiringAlerts, ARecordLevelAlertFiresOnceForEachRecordThatMeetsItsCondition)
{
    // Of the 40 amounts 18 are over 30, the first being that of order 5 (5 * 7 = 35), and 7 are
    // under 10, those of orders 1, 9, 10, 18, 27, 35 and 36. The third condition is met by every
    // record, so only the disabled state can keep that alert at 0.
    const ComPtr<IReportAlert> big = add(L"Big", L"{orders.amount} > 30", VARIANT_TRUE, L"{orders.name}");
    const ComPtr<IReportAlert> plain = add(L"Plain", L"{orders.amount} < 10", VARIANT_TRUE);
    const ComPtr<IReportAlert> off = add(L"Off", L"true", VARIANT_FALSE);
    ASSERT_EQ(static_cast<IReport*>(automation)->ReadRecords(), S_OK);

    // Guards the comparison below: if no row met the condition, 0 would equal 0 and prove nothing.
    EXPECT_GT(sqlCount("amount > 30"), 0);
    EXPECT_EQ(firings(big.get()), sqlCount("amount > 30"));
    EXPECT_EQ(firings(plain.get()), sqlCount("amount < 10"));
    EXPECT_EQ(firings(off.get()), 0) << "a disabled alert never fires";
    // Each instance gives the message formula's value on the record that fired it, or the default message without a
    // formula.
    EXPECT_EQ(messagesOf(big.get()), sqlTexts("SELECT name FROM orders WHERE amount > 30 ORDER BY id"));
    EXPECT_EQ(messagesOf(plain.get()), Texts(static_cast<std::size_t>(sqlCount("amount < 10")), L"Look"));
    ComPtr<IReportAlertInstances> instances;
    // One instance is kept from before the second reading. It is the firing of order 5, whose
    // message must outlast both the renaming of the row and the discarding of the records.
    ASSERT_EQ(big->get_AlertInstances(instances.put()), S_OK);
    ComPtr<IReportAlertInstance> first;
    ASSERT_EQ(instances->get_Item(1, first.put()), S_OK);

    // Reading the records again counts from nothing, over the records as they now are; an instance of before keeps
    // its own record's message.
    data.execute("UPDATE orders SET name = 'renamed ' || id;");
    // These rows come after the renaming, so they are still called "order 41" and so on, while the
    // first 40 are now "renamed 1" to "renamed 40".
    addOrders(41, 70);
    ASSERT_EQ(static_cast<IReport*>(automation)->DiscardSavedData(), S_OK);
    ASSERT_EQ(static_cast<IReport*>(automation)->ReadRecords(), S_OK);
    EXPECT_EQ(firings(big.get()), sqlCount("amount > 30"));
    EXPECT_EQ(firings(plain.get()), sqlCount("amount < 10"));
    EXPECT_EQ(firings(off.get()), 0);
    EXPECT_EQ(messagesOf(big.get()), sqlTexts("SELECT name FROM orders WHERE amount > 30 ORDER BY id"));
    // The smallest id over the bound is still 5, as the new rows have higher ids. The table now
    // calls that row "renamed 5", so the old name is put together from the id, and the kept
    // instance has to give "order 5".
    const std::string earliest = "order " + data.rows("SELECT id FROM orders WHERE amount > 30 ORDER BY id").at(0);
    EXPECT_EQ(messageOf(first.get()), std::wstring(earliest.begin(), earliest.end()));
}

TEST_F(FiringAlerts, AGroupLevelAlertFiresOnceForEachGroupThatMeetsItsCondition)
{
    report.addGroup(report.column(L"orders.region"));
    // The total over a region in the condition is what makes this an alert of the group and not of
    // the record: it is met or not once for a whole region.
    const ComPtr<IReportAlert> region =
        add(L"Region", L"Sum({orders.amount}, {orders.region}) > 200", VARIANT_TRUE, L"{orders.region}");
    const ComPtr<IReportAlert> off = add(L"Off", L"Sum({orders.amount}, {orders.region}) > 0", VARIANT_FALSE);
    // Runs its query at each call, so the same expression gives the new expectation after rows are
    // added.
    const auto groups = [&](int bound) {
        return static_cast<LONG>(data.number("SELECT COUNT(*) FROM (SELECT region FROM orders GROUP BY region HAVING "
                                             "SUM(amount) > " +
                                             std::to_string(bound) + ")"));
    };
    ASSERT_EQ(static_cast<IReport*>(automation)->ReadRecords(), S_OK);
    // The bound has to separate the regions for the count to mean anything. Over 40 orders r2
    // totals 248 and r4 224, while the nearest below is r1 with 199, so two of the six fire.
    EXPECT_GT(groups(200), 0);
    EXPECT_LT(groups(200), 6);
    EXPECT_EQ(firings(region.get()), groups(200));
    EXPECT_EQ(firings(off.get()), 0);
    // Each instance gives the message at the last record of the group that fired it.
    EXPECT_EQ(messagesOf(region.get()),
              sqlTexts("SELECT region FROM orders GROUP BY region HAVING SUM(amount) > 200 ORDER BY region"));

    // Over more orders more regions pass the bound: the groups are counted anew.
    addOrders(41, 50);
    ASSERT_EQ(static_cast<IReport*>(automation)->DiscardSavedData(), S_OK);
    ASSERT_EQ(static_cast<IReport*>(automation)->ReadRecords(), S_OK);
    // The ten new orders lift r0 to 231, r1 to 294 and r5 to 236. Only r3, with 185, stays under
    // the bound, so five regions fire now.
    EXPECT_EQ(firings(region.get()), groups(200));
}

// Saved data keeps how often each alert fired, and the alert its latest message: a report reopened with its records
// counts the firings as before, and each gives that message until the records are read again.
TEST_F(FiringAlerts, AReportSavedWithItsRecordsKeepsHowOftenItsAlertsFired)
{
    const ComPtr<IReportAlert> big = add(L"Big", L"{orders.amount} > 30", VARIANT_TRUE, L"{orders.name}");
    ASSERT_EQ(static_cast<IReport*>(automation)->ReadRecords(), S_OK);
    const Texts named = sqlTexts("SELECT name FROM orders WHERE amount > 30 ORDER BY id");
    // With a single firing, the latest message and the message of each record would be the same
    // list, and the two expectations below could not be told apart.
    ASSERT_GT(named.size(), 1u);
    TempFolder folder;
    const std::wstring path = folder.file(L"alerts.rpt");
    // Has to be set before the save, because the firings are kept with the saved records.
    report.document->setSaveDataWithReport(true);
    ASSERT_EQ(report.document->saveDocument(path), Status::ok);

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_EQ(reopened->openDocument(path), Status::ok);
    CMReport& host = CMReport::attachTo(*reopened);
    ComPtr<IReportAlerts> alerts;
    ASSERT_EQ(static_cast<IReport&>(host).get_ReportAlerts(alerts.put()), S_OK);
    ComPtr<IReportAlert> kept;
    ASSERT_EQ(alerts->get_Item(Variant(L"Big"), kept.put()), S_OK);
    // All 18 firings are counted, but each gives the message of the last one: order 40, with 280 %
    // 61 = 36, so "order 40" stands 18 times.
    EXPECT_EQ(messagesOf(kept.get()), Texts(named.size(), named.back()));

    ASSERT_EQ(static_cast<IReport&>(host).DiscardSavedData(), S_OK);
    ASSERT_EQ(static_cast<IReport&>(host).ReadRecords(), S_OK);
    // The alert object fetched before the second reading serves after it too, and each instance
    // now has the message of its own record again.
    EXPECT_EQ(messagesOf(kept.get()), named);
}

} // namespace
} // namespace zentyr::test
