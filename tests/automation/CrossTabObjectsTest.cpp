// A host places a cross-tab in a section, groups its rows and columns, summarizes fields in its cells and sets its
// options, through the cross-tab's automation object and its collections.

#include "automation/crosstab/RDCrossTabObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/NumberValueText.h"
#include "formula/runtime/FLEvaluator.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/TypeLibrary.h"
#include "framework/Variant.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/com/ComErrors.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "support/com/CSProxy.h"
#include "fields/FieldUse.h"
#include "fields/kinds/ParameterOptions.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// The automation error of "Invalid field name.".
constexpr HRESULT invalidFieldName = static_cast<HRESULT>(0x800478CB);

// Each test runs on a fresh report with automation attached. The helpers reach the cross-tab
// through its COM interfaces, while model() gives the object behind them, so a test can set
// something through automation and check that the report itself changed. The helpers use EXPECT
// and not ASSERT because they return values, and a fatal assertion can stand only in a function
// returning void; after a failed call they carry on and return whatever pointer they hold.
class CrossTabObjects : public testing::Test
{
protected:
    // Declared before the report, so it is constructed first and destroyed last: the report is
    // built and taken down while the proxies are still installed.
    InstalledProxies proxies;
    TestReport report;
    // Must stay below the report, since its initializer reads report.document and members are
    // initialized in the order of their declaration.
    CMReport& automation = CMReport::attachTo(*report.document);

    // The report header under its automation code; report.section(AreaPairKind::report) is the
    // same section seen from the model. It is looked up anew at each call, so no test depends on a
    // section pointer taken before a change.
    ComPtr<ISection> header()
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> result;
        EXPECT_EQ(sections->get_Item(Variant(L"RH"), result.put()), S_OK);
        return result;
    }
    /// The members of the new cross-tab's dispatch interface, as the server's own code calls them.
    ComPtr<ICrossTabObjectMembers> addCrossTab()
    {
        // The section hands out ICrossTabObject, a dispatch interface without directly callable
        // members of its own, so a second interface is asked for to call them from C++. Where the
        // section refuses the cross-tab, the query is skipped and the caller gets an empty pointer
        // beside the recorded failure.
        ComPtr<ICrossTabObject> crossTab;
        EXPECT_EQ(header()->AddCrossTabObject(100, 50, crossTab.put()), S_OK);
        ComPtr<ICrossTabObjectMembers> members;
        if (crossTab)
            EXPECT_EQ(crossTab->QueryInterface(__uuidof(ICrossTabObjectMembers), members.putVoid()), S_OK);
        return members;
    }
    // Unwraps the proxy to the report's own object. The reference holds no count, so it is of use
    // only while the cross-tab stands in the report; ask again rather than keep it across a
    // deletion of the cross-tab.
    static RDCrossTabObject& model(ICrossTabObjectMembers* crossTab)
    {
        return *getProxiedObject<RDCrossTabObject>(crossTab);
    }
    // The collection counts groups from 1, as scripts do, and leaves out the grand total. The
    // model's getRowGroup counts the same groups from 0, and its getRowCount includes the grand
    // total.
    static ComPtr<ICrossTabGroups> rows(ICrossTabObjectMembers* crossTab)
    {
        ComPtr<ICrossTabGroups> groups;
        EXPECT_EQ(crossTab->get_RowGroups(groups.put()), S_OK);
        return groups;
    }
    static ComPtr<ICrossTabGroups> columns(ICrossTabObjectMembers* crossTab)
    {
        ComPtr<ICrossTabGroups> groups;
        EXPECT_EQ(crossTab->get_ColumnGroups(groups.put()), S_OK);
        return groups;
    }
    // Items here are numbered from 1 and the model's getSummaryField from 0, so get_Item(2) and
    // getSummaryField(1) speak of the same position.
    static ComPtr<IObjectSummaryFieldDefinitions> summaries(ICrossTabObjectMembers* crossTab)
    {
        ComPtr<IObjectSummaryFieldDefinitions> result;
        EXPECT_EQ(crossTab->get_SummaryFields(result.put()), S_OK);
        return result;
    }
    // A template because the group and the summary collections are different interfaces that
    // merely both have get_Count. The count starts at -1, so a call that writes nothing cannot
    // pass for an empty collection.
    template <class Collection>
    static LONG countOf(Collection* collection)
    {
        LONG count = -1;
        EXPECT_EQ(collection->get_Count(&count), S_OK);
        return count;
    }
    // Adds at the end of the collection, by the field's name in braces. The new group is returned
    // for tests that go on to change it; the others drop it, and the group stays in the cross-tab.
    static ComPtr<ICrossTabGroup> add(ICrossTabGroups* groups, const wchar_t* field)
    {
        ComPtr<ICrossTabGroup> group;
        EXPECT_EQ(groups->Add(Variant(field), group.put()), S_OK) << field;
        return group;
    }
    /// A new cross-tab of the customers by date, summarizing each field in turn.
    ComPtr<IObjectSummaryFieldDefinitions> customersByDate(ComPtr<ICrossTabObjectMembers>& crossTab,
                                                           std::initializer_list<const wchar_t*> fields)
    {
        // The cross-tab goes out through the parameter and its summaries through the result, since
        // tests need both. One group each way beside the grand totals gives two rows by two
        // columns, hence four cells for each summary to show itself in. An empty list leaves the
        // groups without a summary, and a field named twice gives two positions that share one
        // definition.
        crossTab = addCrossTab();
        add(rows(crossTab.get()).get(), L"{Orders.Customer}");
        add(columns(crossTab.get()).get(), L"{Orders.Date}");
        ComPtr<IObjectSummaryFieldDefinitions> cells = summaries(crossTab.get());
        for (const wchar_t* field : fields)
            EXPECT_EQ(cells->Add(Variant(field)), S_OK) << field;
        return cells;
    }
};

// Hosts see a cross-tab through its dispatch interface alone: the type library describes ICrossTabObject as one, whose
// members a late-bound call reaches, and errors are told for it and for no other interface.
TEST_F(CrossTabObjects, ACrossTabAnswersThroughItsDispatchInterface)
{
    const ComPtr<ITypeInfo> type = findTypeInfo(__uuidof(ICrossTabObject));
    ASSERT_TRUE(type);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    // The kind alone does not settle it: type information describes a dual interface as
    // TKIND_DISPATCH too. The dual flag must be clear as well for the interface to be reachable by
    // dispatch alone.
    EXPECT_EQ(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
    // The attributes belong to the type information and have to be handed back. The checks above
    // are therefore EXPECTs: an ASSERT between the two calls would return early and leave them
    // held.
    type->ReleaseTypeAttr(attributes);

    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    ComPtr<IDispatch> dispatch;
    // The query names ICrossTabObject but stores the answer as IDispatch, which is sound because a
    // dispatch interface has exactly IDispatch's function table.
    ASSERT_EQ(crossTab->QueryInterface(__uuidof(ICrossTabObject), dispatch.putVoid()), S_OK);
    struct Member
    {
        const wchar_t* name;
        DISPID id;
    };
    // The numbers matter as much as the names: a late-bound script looks a name up, but a client
    // compiled against the type library carries the number itself, so a renumbered member would
    // break it without any error at the lookup.
    for (const Member member : {Member{L"Kind", 101}, Member{L"RowGroups", 579}, Member{L"EnableRepeatRowLabels", 590},
                                Member{L"ConditionFormula", 760}}) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(member.name)};
        DISPID id = 0;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << member.name;
        EXPECT_EQ(id, member.id) << member.name;
    }
    // Reading a property without arguments still needs a DISPPARAMS, an empty one. 101 is the
    // number that the loop above found for Kind, and the enumeration comes back as a plain 32-bit
    // integer.
    DISPPARAMS none{};
    Variant kind;
    ASSERT_EQ(
        dispatch->Invoke(101, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, kind.put(), nullptr, nullptr),
        S_OK);
    EXPECT_EQ(kind.vt, VT_I4);
    EXPECT_EQ(kind.lVal, ztCrossTabObject);

    ComPtr<ISupportErrorInfo> errors;
    // InterfaceSupportsErrorInfo says no with S_FALSE, which is a success code. The answers are
    // compared exactly, since a SUCCEEDED check would take both for yes.
    ASSERT_EQ(crossTab->QueryInterface(IID_ISupportErrorInfo, errors.putVoid()), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(ICrossTabObject)), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(ICrossTabObjectMembers)), S_FALSE);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IReportObject)), S_FALSE);
}

// A cross-tab totals the records of the whole report or of one group, so only the report's and the groups' sections
// take one. A new one is an inch square, and like every grid it is split at a page break rather than kept together,
// before a save and after it alike.
TEST_F(CrossTabObjects, GoesToReportAndGroupSectionsAnInchSquareAndIsNeverKeptTogether)
{
    // The group makes the sections GH1 and GF1 that the cases below look up by code.
    report.addGroup(report.column(L"Orders.Customer"));
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    const struct
    {
        const wchar_t* code;
        bool takes;
    } cases[] = {{L"RH", true},  {L"RF", true},  {L"GH1", true}, {L"GF1", true},
                 {L"PH", false}, {L"PF", false}, {L"D", false}};
    for (const auto& [code, takes] : cases) {
        ComPtr<ISection> section;
        ASSERT_EQ(sections->get_Item(Variant(code), section.put()), S_OK) << code;
        // A new pointer for each section, so that an accepted cross-tab from the round before
        // cannot hide that a refusal left something behind.
        ComPtr<ICrossTabObject> added;
        const HRESULT result = section->AddCrossTabObject(100, 50, added.put());
        if (!takes) {
            EXPECT_EQ(result, automationErrorCode(30420)) << "Invalid section. " << code;
            EXPECT_FALSE(added) << code;
            continue;
        }
        ASSERT_EQ(result, S_OK) << code;
        const auto crossTab = queryInterface<ICrossTabObjectMembers>(added.get());
        LONG width = 0;
        LONG height = 0;
        // Starts as the opposite of the expected answer, as the sizes start at 0, so a getter that
        // returns S_OK without writing is caught.
        VARIANT_BOOL kept = VARIANT_TRUE;
        EXPECT_EQ(crossTab->get_Width(&width), S_OK);
        EXPECT_EQ(crossTab->get_Height(&height), S_OK);
        EXPECT_EQ(crossTab->get_KeepTogether(&kept), S_OK);
        EXPECT_EQ(width, twipsPerInch) << code;
        EXPECT_EQ(height, twipsPerInch) << code;
        EXPECT_EQ(kept, VARIANT_FALSE) << code;
    }
    // The group's footer, as the model holds it. The count of 1 makes sure that the object whose
    // size is compared is the one that automation added.
    const RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    ASSERT_EQ(groupFooter.getObjectCount(), 1u);
    EXPECT_EQ(groupFooter.getObjectAt(0)->getSize(), (TwipsSize{twipsPerInch, twipsPerInch}));
    for (const RDSection* section : {&report.detail(), &report.section(AreaPairKind::page)})
        EXPECT_EQ(section->getObjectCount(), 0u) << "nothing is left of a refused one";

    // The reopened report must be kept in a variable: the copy below is a reference into it and
    // would dangle if the report were a temporary.
    const auto reopened = report.roundTrip();
    const RDReportObject& copy = *reopened->section(AreaPairKind::group, false, 0).getObjectAt(0);
    EXPECT_FALSE(copy.getObjectFormat().keepTogether);
    EXPECT_EQ(copy.getSize(), (TwipsSize{twipsPerInch, twipsPerInch}));
}

// A report holds at most 255 grids, each known by an id of one byte: the cross-tab after them is not made.
TEST_F(CrossTabObjects, AReportHoldingTwoHundredAndFiftyFiveGridsTakesNoMore)
{
    HRESULT result = S_OK;
    std::size_t made = 0;
    // The bound of 300 lies past the expected limit, so without a limit the loop still ends, with
    // S_OK and 300, and both checks below fail. A refusal leaves the loop before the increment, so
    // made counts the successes alone: the 256th call fails while it reads 255.
    for (; made < 300; ++made) {
        ComPtr<ICrossTabObject> added;
        result = header()->AddCrossTabObject(0, 0, added.put());
        if (FAILED(result)) {
            EXPECT_FALSE(added);
            break;
        }
    }
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(made, 255u);
    // Compares with the model as well, which would show a 256th object that had been put into the
    // section before the call failed.
    EXPECT_EQ(report.section(AreaPairKind::report).getObjectCount(), made) << "nothing is left of the refused one";
}

TEST_F(CrossTabObjects, AScriptBuildsACrossTabThatTheReportKeeps)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    ASSERT_TRUE(crossTab);
    ZTObjectKind kind{};
    EXPECT_EQ(crossTab->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztCrossTabObject);
    EXPECT_EQ(countOf(rows(crossTab.get()).get()), 0);

    const ComPtr<ICrossTabGroup> byCustomer = add(rows(crossTab.get()).get(), L"{Orders.Customer}");
    // The two counts differ by the grand total. One added group takes the collection from 0 to 1
    // and the model's rows from 1 to 2, and the deletion at the end takes them back to 0 and 1.
    EXPECT_EQ(countOf(rows(crossTab.get()).get()), 1);
    EXPECT_EQ(model(crossTab.get()).getRowCount(), 2u) << "the grand total and the customers";
    ComPtr<IFieldDefinition> field;
    ASSERT_EQ(byCustomer->get_Field(field.put()), S_OK);
    Bstr name;
    EXPECT_EQ(field->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"{Orders.Customer}");
    add(columns(crossTab.get()).get(), L"{Orders.Date}");

    const ComPtr<IObjectSummaryFieldDefinitions> cells = summaries(crossTab.get());
    ASSERT_EQ(cells->Add(Variant(L"{Orders.Amount}")), S_OK);
    ASSERT_EQ(cells->Add(Variant(L"{Orders.Customer}")), S_OK);
    EXPECT_EQ(countOf(cells.get()), 2);
    // Both references go straight to the definitions in the cross-tab. The second is compared by
    // address after the first summary is deleted, to prove that it moved up and was not made
    // again; the first must not be read after that deletion.
    const auto& sum = static_cast<const RDSummaryFieldDefinition&>(*model(crossTab.get()).getSummaryField(0));
    const auto& count = static_cast<const RDSummaryFieldDefinition&>(*model(crossTab.get()).getSummaryField(1));
    EXPECT_EQ(sum.getKey().operation, SummaryOperation::sum) << "a number is summed";
    EXPECT_EQ(count.getKey().operation, SummaryOperation::count) << "a text is counted";
    ComPtr<ISummaryFieldDefinition> item;
    EXPECT_EQ(cells->get_Item(2, item.put()), S_OK);
    // Equal addresses show that the collection's second item stands for the very definition at
    // index 1 in the model, not for a copy with the same settings.
    EXPECT_EQ(getProxiedObject<RDSummaryFieldDefinition>(item.get()), &count);

    // Saved and opened again, the report holds the same cross-tab.
    const auto reopened = report.roundTrip();
    // The round trip is taken while both summaries are present. The reopened report is a document
    // of its own, so the deletions below change only the live cross-tab.
    const auto& copy = static_cast<const RDCrossTabObject&>(*reopened->section(AreaPairKind::report).getObjectAt(0));
    ASSERT_EQ(copy.getRowGroupCount(), 1);
    ASSERT_EQ(copy.getColumnGroupCount(), 1);
    EXPECT_EQ(copy.getRowGroup(0)->getGroupOptions().getConditionField()->getName(), L"Orders.Customer");
    EXPECT_EQ(copy.getColumnGroup(0)->getGroupOptions().getConditionField()->getName(), L"Orders.Date");
    ASSERT_EQ(copy.getSummaryCount(), 2u);
    EXPECT_EQ(static_cast<const RDSummaryFieldDefinition&>(*copy.getSummaryField(1)).getKey().operation,
              SummaryOperation::count);

    // Deleting the first summary leaves the second in its place.
    EXPECT_EQ(cells->Delete(1), S_OK);
    // With the first summary gone, the count drops to 1 and the old second item becomes item 1,
    // index 0 in the model. A script that deletes several items by ascending numbers would
    // therefore skip some.
    EXPECT_EQ(countOf(cells.get()), 1);
    EXPECT_EQ(model(crossTab.get()).getSummaryField(0), &count);
    EXPECT_EQ(rows(crossTab.get())->Delete(1), S_OK);
    EXPECT_EQ(countOf(rows(crossTab.get()).get()), 0);
    EXPECT_EQ(model(crossTab.get()).getRowCount(), 1u) << "the grand total stays";
}

// A summary changes the cross-tab only while the report is designed: a host that is asked for a parameter's value
// while the report reads its records may neither add one nor delete one, and may again once the run is over.
TEST(CrossTabSummariesWhileRunning, AreNeitherAddedNorDeletedUntilTheRunEnds)
{
    const InstalledProxies proxies;
    OrdersReport orders(5);
    CMReport& automation = CMReport::attachTo(*orders.report.document);
    // The parameter exists to make ReadRecords ask a question: the answer to it is the test's way
    // into the middle of the run. The FieldUse keeps the parameter in use until the test ends.
    RDPromptingVarFieldDefinition* least = nullptr;
    ASSERT_OK(orders.report.fields().addPromptingVarField(L"Least", {.valueType = ValueType::number}, least));
    const FieldUse used(least);

    // The cross-tab stands in the report header, which is not formatted while the records are read.
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> header;
    ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
    ComPtr<ICrossTabObject> added;
    ASSERT_EQ(header->AddCrossTabObject(0, 0, added.put()), S_OK);
    ComPtr<ICrossTabObjectMembers> crossTab;
    ASSERT_EQ(added->QueryInterface(__uuidof(ICrossTabObjectMembers), crossTab.putVoid()), S_OK);
    ComPtr<ICrossTabGroups> rows;
    ComPtr<ICrossTabGroup> group;
    ASSERT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
    ASSERT_EQ(rows->Add(Variant(L"{orders.placed}"), group.put()), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Add(Variant(L"{orders.amount}")), S_OK);

    ScriptedUser user;
    std::vector<HRESULT> midRun;
    // The callback holds midRun and summaries by reference, so both must live until ReadRecords
    // has returned. It only collects the results: a fatal assertion cannot stand in a function
    // that returns a Status, and checking the list afterwards also shows that the callback ran, as
    // an empty list would not match.
    user.willAnswer<ParameterValuesPrompt>([&](ParameterValuesPrompt& prompt) {
        midRun.push_back(summaries->Add(Variant(L"{orders.id}")));
        midRun.push_back(summaries->Delete(1));
        // The parameter is a number, so its value is passed as a pointer to a double. Returning ok
        // accepts the values and lets the run go on to its end.
        const double none = 0;
        for (DSPromptingVarValue* value : prompt.values)
            value->setDiscreteValue(&none);
        return Status::ok;
    });
    ASSERT_EQ(static_cast<IReport*>(&automation)->ReadRecords(), S_OK);
    EXPECT_THAT(user.prompts, testing::ElementsAre("parameter values"));
    // Exactly two entries, so the prompt came once and both calls were refused. The count read
    // next proves that neither changed the collection before it failed.
    EXPECT_THAT(midRun, testing::ElementsAre(E_ACCESSDENIED, E_ACCESSDENIED));
    LONG count = -1;
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "nothing was added or taken";

    // The same two calls succeed now. The addition makes two summaries and the deletion takes the
    // older one, so the count is 1 again, this time for the summary of the id.
    EXPECT_EQ(summaries->Add(Variant(L"{orders.id}")), S_OK);
    EXPECT_EQ(summaries->Delete(1), S_OK);
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
}

// A summary that makes the cross-tab taller than its section grows the section to hold it and every guideline, in
// use or not.
TEST_F(CrossTabObjects, ASummaryGrowsTheSectionToItsLowestObjectAndGuideline)
{
    ComPtr<ICrossTabObjectMembers> crossTab;
    // Only the groups are made here. The first summary is added later, once the guideline stands,
    // because that addition is the step that has to grow the section.
    customersByDate(crossTab, {});
    RDSection& header = report.section(AreaPairKind::report);
    const Twips bottom = model(crossTab.get()).getOuterRect().bottom;
    // The guideline lies 2000 twips below both the cross-tab and the section's present end. With a
    // bottom of 1500 and a height of 1440, for example, it would stand at 3500. The check expects
    // the height to equal it exactly, which holds as long as the grown cross-tab still ends above
    // it.
    const Twips guideline = std::max(bottom, header.getHeight()) + 2000;
    header.addGuidelineAt(guideline);
    ASSERT_EQ(summaries(crossTab.get())->Add(Variant(L"{Orders.Amount}")), S_OK);
    EXPECT_EQ(header.getHeight(), guideline);
}

// A chart drawn from a summary that a script deletes takes the first summary left; one on a summary that stays keeps
// it.
TEST_F(CrossTabObjects, AChartOnADeletedSummaryTakesTheFirstAndOneOnAKeptSummaryKeepsIt)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    ASSERT_TRUE(crossTab);
    const ComPtr<IObjectSummaryFieldDefinitions> cells = summaries(crossTab.get());
    for (const wchar_t* field : {L"{Orders.Amount}", L"{Orders.Customer}", L"{Orders.Date}"})
        ASSERT_EQ(cells->Add(Variant(field)), S_OK) << field;
    RDCrossTabObject& grid = model(crossTab.get());
    // The definitions are remembered by address before the deletion, because the indexes shift:
    // the second moves from 1 to 0 and the third from 2 to 1.
    const RDFieldDefinition* second = grid.getSummaryField(1);
    const RDFieldDefinition* third = grid.getSummaryField(2);
    // The value grid definitions are built directly on the cross-tab, without a chart object, one
    // on index 0 and one on index 2. They must be declared after the cross-tab's summaries exist
    // and must both be alive at the deletion, since it is the deletion that has to correct them.
    const RDCrossTabValueGridDefinition onFirst(&report.definition(), &grid, 0, 0, false);
    const RDCrossTabValueGridDefinition onThird(&report.definition(), &grid, 2, 0, false);
    ASSERT_EQ(onThird.getSummary(), third);

    ASSERT_EQ(cells->Delete(1), S_OK);
    ASSERT_EQ(grid.getSummaryCount(), 2u);
    // The first definition's summary is gone, so it falls to the new index 0. The other keeps its
    // summary, and so its index has to follow from 2 to 1; an index left at 2 would point past the
    // two summaries that remain.
    EXPECT_EQ(onFirst.getSummary(), second);
    EXPECT_EQ(onFirst.getSummaryIndex(), 0);
    EXPECT_EQ(onThird.getSummary(), third);
    EXPECT_EQ(onThird.getSummaryIndex(), 1);
}

TEST_F(CrossTabObjects, CollectionsRefuseWhatTheyCannotHold)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    const ComPtr<ICrossTabGroups> groups = rows(crossTab.get());
    ComPtr<ICrossTabGroup> group;
    EXPECT_EQ(groups->Add(Variant(L"{Orders.Notes}"), group.put()), E_INVALIDARG) << "a memo";
    EXPECT_EQ(groups->Add(Variant(L"{Orders.Nothing}"), group.put()), E_INVALIDARG);
    EXPECT_EQ(groups->Add(Variant(3), group.put()), E_INVALIDARG);
    // The collection is still empty after the refusals, so item 1 does not exist. Index 0 is out
    // of range whatever the count, because the numbering starts at 1.
    EXPECT_EQ(groups->get_Item(1, group.put()), DISP_E_BADINDEX);
    EXPECT_EQ(groups->Delete(0), DISP_E_BADINDEX);

    const ComPtr<IObjectSummaryFieldDefinitions> cells = summaries(crossTab.get());
    // The two collections report a field that they cannot take differently: the groups with the
    // general invalid argument, the summaries with the automation error of their own. Only a value
    // that names no field at all, such as a number, gives E_INVALIDARG in both.
    EXPECT_EQ(cells->Add(Variant(L"{Orders.Notes}")), invalidFieldName);
    EXPECT_EQ(cells->Add(Variant(7)), E_INVALIDARG);
    EXPECT_EQ(cells->Delete(1), DISP_E_BADINDEX);
    EXPECT_EQ(countOf(cells.get()), 0);

    // Once the cross-tab has gone, its collections have nothing to show.
    ComPtr<IReportObject> object;
    ASSERT_EQ(crossTab->QueryInterface(__uuidof(IReportObject), object.putVoid()), S_OK);
    ASSERT_EQ(header()->DeleteObject(Variant(object.get())), S_OK);
    LONG count = -1;
    // The proxies outlive the cross-tab and have to notice that it has gone. The groups refuse
    // even to be counted, while the summaries count as empty and refuse only to be added to, so a
    // caller cannot rely on one rule for both.
    EXPECT_EQ(groups->get_Count(&count), E_POINTER);
    EXPECT_EQ(cells->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cells->Add(Variant(L"{Orders.Amount}")), E_POINTER);
}

TEST_F(CrossTabObjects, AGroupTakesTheConditionsOfItsFieldsTypeAndAnOrderOfItsOwn)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    const ComPtr<ICrossTabGroup> byCustomer = add(rows(crossTab.get()).get(), L"{Orders.Customer}");
    const ComPtr<ICrossTabGroup> byDate = add(columns(crossTab.get()).get(), L"{Orders.Date}");

    // A text groups on any value, whatever the host asks.
    ZTGroupCondition condition{};
    // The call succeeds and changes nothing, so a host learns only by reading the condition back
    // that a text ignored it. A date, by contrast, refuses a condition that does not fit it and
    // keeps its own.
    EXPECT_EQ(byCustomer->put_Condition(ztGCQuarterly), S_OK);
    EXPECT_EQ(byCustomer->get_Condition(&condition), S_OK);
    EXPECT_EQ(condition, 0);
    EXPECT_EQ(byDate->put_Condition(ztGCByMinute), E_INVALIDARG);
    EXPECT_EQ(byDate->put_Condition(ztGCMonthly), S_OK);
    EXPECT_EQ(byDate->get_Condition(&condition), S_OK);
    EXPECT_EQ(condition, ztGCMonthly);
    // Looks at the model beside the getter: a proxy that merely remembered the value it was given
    // would pass the check above and fail this one.
    EXPECT_EQ(model(crossTab.get()).getColumnGroup(0)->getGroupOptions().getGroupCondition(), 4);

    EXPECT_EQ(byCustomer->put_SortDirection(ztOriginalOrder), E_INVALIDARG);
    // One history serves both checks below, so their order matters. The call that changes nothing
    // has to come first, because a recorded change empties the history and would leave nothing to
    // tell the two apart.
    startUndoableHistory(*report.document);
    EXPECT_EQ(byCustomer->put_SortDirection(ztAscendingOrder), S_OK);
    EXPECT_FALSE(wasRecordedAsAutomationChange(*report.document)) << "the direction it already has";
    EXPECT_EQ(byCustomer->put_EnableSuppressSubtotal(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    VARIANT_BOOL suppressed = VARIANT_FALSE;
    EXPECT_EQ(byCustomer->get_EnableSuppressSubtotal(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_TRUE);

    // Named groups: only in a specified order, and a pair without a name is passed over.
    Variant groups;
    EXPECT_NE(byCustomer->get_SpecifiedGroups(&groups), S_OK);
    ASSERT_EQ(byCustomer->put_SortDirection(ztSpecifiedOrder), S_OK);
    // Two elements by three groups, both counted from 0: the first dimension holds a name and its
    // formula, the second runs over the groups. A safe array stores its first dimension fastest,
    // so the flat list below fills it pair by pair; text 3, for instance, lands at (1, 1) as the
    // formula of the nameless second group.
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 0}};
    SafeArray names(VT_BSTR, bounds);
    {
        // The access to the elements lasts for this block alone, so it has ended before the array
        // is moved into the variant.
        const SafeArrayData<BSTR> elements = names.data<BSTR>();
        const wchar_t* texts[] = {L"North", L"{Orders.Customer} = 'N'", L"", L"ignored",
                                  L"South", L"{Orders.Customer} = 'S'"};
        // The array takes the strings over: a safe array of BSTRs frees its elements when it is
        // destroyed, so they are not freed here.
        for (std::size_t i = 0; i < 6; ++i)
            elements[i] = SysAllocString(texts[i]);
    }
    Variant given = std::move(names).toVariant();
    ASSERT_EQ(byCustomer->put_SpecifiedGroups(&given), S_OK);
    ASSERT_EQ(byCustomer->get_SpecifiedGroups(&groups), S_OK);
    ASSERT_EQ(groups.vt, VT_ARRAY | VT_BSTR);
    LONG upper = -1;
    // Asks for the second dimension, the one over the groups. Three pairs went in and the one with
    // the empty name was dropped, so the highest index is 1 and not 2.
    ASSERT_EQ(SafeArrayGetUBound(groups.parray, 2, &upper), S_OK);
    EXPECT_EQ(upper, 1) << "two groups";
    Variant flat = Variant(L"one dimension");
    EXPECT_EQ(byCustomer->put_SpecifiedGroups(&flat), E_INVALIDARG);
}

TEST_F(CrossTabObjects, OptionsChangeOnlyInDesignAndNotWhenUnchanged)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    VARIANT_BOOL value = VARIANT_FALSE;
    EXPECT_EQ(crossTab->get_EnableShowGrid(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    // The grid is shown already, so setting it again must leave the history alone; the next option
    // does change and is recorded. As with any started history, the unchanged call has to be tried
    // first.
    startUndoableHistory(*report.document);
    EXPECT_EQ(crossTab->put_EnableShowGrid(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(crossTab->put_EnableSuppressRowGrandTotals(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_TRUE(model(crossTab.get()).getSuppressRowGrandTotals());
    EXPECT_EQ(crossTab->get_EnableSuppressRowGrandTotals(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    EXPECT_EQ(crossTab->put_RowGrandTotalColor(RGB(1, 2, 3)), S_OK);
    // A cross-tab keeps itself together and aligns nothing: those formulas are not its own.
    Bstr text;
    EXPECT_EQ(crossTab->get_ConditionFormula(Variant(61), text.put()), E_INVALIDARG);
    // Reading a formula that has not been set yet succeeds, so S_OK says only that the cross-tab
    // has such a formula. The text is compared after it has been set.
    EXPECT_EQ(crossTab->get_ConditionFormula(Variant(60), text.put()), S_OK);
    EXPECT_EQ(crossTab->put_ConditionFormula(Variant(60), Bstr(L"true").get()), S_OK);
    EXPECT_EQ(crossTab->get_ConditionFormula(Variant(60), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"true");

    // The designer's questions.
    ComPtr<IDCrossTabObject> designer;
    ASSERT_EQ(crossTab->QueryInterface(__uuidof(IDCrossTabObject), designer.putVoid()), S_OK);
    // Both answers start out wrong, TRUE here and a cell for the hit below, so a call that returns
    // S_OK without writing fails. At this point the cross-tab has neither groups nor summaries,
    // and the point asked about lies outside it.
    BOOL topN = TRUE;
    EXPECT_EQ(designer->canDoTopN(&topN), S_OK);
    EXPECT_FALSE(topN);
    EXPECT_EQ(designer->canDoTopN(nullptr), E_POINTER);
    ComPtr<IReportObject> under;
    ZTGridObjectCursorHitType hit = ztHitCell;
    EXPECT_EQ(designer->getCursorHitInfo(-500, -500, under.put(), &hit), S_OK);
    EXPECT_EQ(hit, ztHitNothing);
    EXPECT_FALSE(under);
    OLE_COLOR colour = 0;
    EXPECT_EQ(crossTab->get_RowGrandTotalColor(&colour), S_OK);
    EXPECT_EQ(colour, RGB(1, 2, 3));
}

/// Whether every cell's field object of summary `index` shows a percent sign.
std::vector<bool> percentSignsOf(const RDCrossTabObject& crossTab, std::size_t index)
{
    std::vector<bool> signs;
    // One entry for each cell, in the order of the cross-tab's own list, so the result can be
    // compared with a vector of cellCount equal values. Each cell holds a field object for every
    // summary position, and the index picks among them.
    for (const RDGridCell* cell : crossTab.crossTabDefinition().cells()) {
        const auto* object = static_cast<const RDFieldObject*>(cell->getFieldObject(index));
        const RDFieldFormat* format = object->getFieldFormatOptions();
        // The percent sign is kept where a number's currency symbol stands. An object without a
        // format of its own counts as showing none.
        signs.push_back(format && format->number().currencySymbol == L"%");
    }
    return signs;
}

TEST_F(CrossTabObjects, ASummaryBecomesAShareOfItsColumnsTotalAndBackAgain)
{
    ComPtr<ICrossTabObjectMembers> crossTab;
    const ComPtr<IObjectSummaryFieldDefinitions> cells =
        customersByDate(crossTab, {L"{Orders.Amount}", L"{Orders.Customer}"});
    ComPtr<ISummaryFieldDefinition> amount;
    ASSERT_EQ(cells->get_Item(1, amount.put()), S_OK);
    const RDCrossTabObject& grid = model(crossTab.get());
    // This reference stays good through the changes of type below, because the two summaries here
    // are of different fields: a definition that no other position shares is changed where it is.
    const auto& summary = static_cast<const RDSummaryFieldDefinition&>(*grid.getSummaryField(0));
    const std::size_t cellCount = grid.crossTabDefinition().cells().size();
    ASSERT_EQ(cellCount, 4u) << "the grand totals and one group each way";

    ASSERT_EQ(amount->put_SummaryType(ztSTDPercentage), S_OK);
    ZTSummaryType type{};
    EXPECT_EQ(amount->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTDPercentage);
    EXPECT_EQ(summary.getCrossTabPercentage(), CrossTabPercentage::shareOfColumn);
    EXPECT_EQ(summary.getOperation(), SummaryOperation::sum) << "a percentage keeps its operation";
    EXPECT_EQ(percentSignsOf(grid, 0), std::vector<bool>(cellCount, true));
    EXPECT_EQ(percentSignsOf(grid, 1), std::vector<bool>(cellCount, false)) << "the other summary is left alone";
    // The percentage divides the cell's ordinary sum, by the grand total: there is no group field to name.
    ComPtr<IDispatch> part;
    // The answer depends on the type, hence the plain IDispatch: for a percentage it is the
    // ordinary summary that is divided, and for any other operation the field itself, as the last
    // check on it below shows.
    ASSERT_EQ(amount->get_SummarizedField(part.put()), S_OK);
    const auto* numerator = getProxiedObject<RDSummaryFieldDefinition>(part.get());
    ASSERT_TRUE(numerator);
    EXPECT_TRUE(numerator->isForCrossTab());
    EXPECT_FALSE(numerator->isPercentage());
    EXPECT_EQ(numerator->getSummarizedField(), summary.getSummarizedField());
    // The grand total as denominator is told by S_OK with an empty pointer, so a caller must test
    // the pointer and not the result alone.
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_FALSE(part);
    // A plain field is not a denominator; a summary is, and one on no group of the rows leaves the grand total's.
    EXPECT_EQ(amount->SetSecondarySummarizedField(Variant(L"{Orders.Customer}")), E_INVALIDARG);
    ComPtr<ISummaryFieldDefinition> other;
    ASSERT_EQ(cells->get_Item(2, other.put()), S_OK);
    ASSERT_EQ(amount->SetSecondarySummarizedField(Variant(other.get())), S_OK);
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), grid.getSummaryField(1));
    EXPECT_EQ(summary.getPercentageLevel(), 0);
    // A null variant takes the denominator back, after which the getter answers with nothing
    // again, as it did before one was set.
    EXPECT_EQ(amount->SetSecondarySummarizedField(Variant::null()), S_OK);
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_FALSE(part);

    // Saved and read again, it is still a share of the column's total.
    {
        const auto reopened = report.roundTrip();
        const auto& copy =
            static_cast<const RDCrossTabObject&>(*reopened->section(AreaPairKind::report).getObjectAt(0));
        EXPECT_EQ(static_cast<const RDSummaryFieldDefinition&>(*copy.getSummaryField(0)).getCrossTabPercentage(),
                  CrossTabPercentage::shareOfColumn);
        EXPECT_EQ(percentSignsOf(copy, 0), std::vector<bool>(cellCount, true));
    }

    // Leaving the percentage has to undo its three effects: the share itself, the percent signs in
    // the cells' formats, and the summary that stood in as the summarized field.
    ASSERT_EQ(amount->put_SummaryType(ztSTAverage), S_OK);
    EXPECT_EQ(amount->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTAverage);
    EXPECT_EQ(summary.getCrossTabPercentage(), CrossTabPercentage::none);
    EXPECT_EQ(summary.getOperation(), SummaryOperation::average);
    EXPECT_EQ(percentSignsOf(grid, 0), std::vector<bool>(cellCount, false));
    ASSERT_EQ(amount->get_SummarizedField(part.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), summary.getSummarizedField());

    // A count of a text cannot be a percentage.
    ComPtr<ISummaryFieldDefinition> count;
    ASSERT_EQ(cells->get_Item(2, count.put()), S_OK);
    EXPECT_EQ(count->put_SummaryType(ztSTDPercentage), automationErrorCode(31442));
}

// A group that a script adds takes the alias that the Cross-Tab Expert gives it, by which formulas name the group: its
// field's name, and the next number after it for the same field again.
TEST_F(CrossTabObjects, GroupsThatAScriptAddsTakeTheAliasesOfTheExpert)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    for (const wchar_t* field : {L"{Orders.Customer}", L"{Orders.Customer}"})
        add(rows(crossTab.get()).get(), field);
    // The numbering runs over rows and columns together, in the order of the additions: with a
    // field shown as Name, the rows take Name and Name1 and this column Name2. The date is another
    // field and so starts without a number.
    add(columns(crossTab.get()).get(), L"{Orders.Customer}");
    add(columns(crossTab.get()).get(), L"{Orders.Date}");
    const RDCrossTabObject& grid = model(crossTab.get());
    const std::wstring customer = report.column(L"Orders.Customer").getDisplayName();
    EXPECT_EQ(grid.getRowGroup(0)->getAlias(), customer);
    EXPECT_EQ(grid.getRowGroup(1)->getAlias(), customer + L"1");
    EXPECT_EQ(grid.getColumnGroup(0)->getAlias(), customer + L"2");
    EXPECT_EQ(grid.getColumnGroup(1)->getAlias(), report.column(L"Orders.Date").getDisplayName());
}

TEST_F(CrossTabObjects, AGroupOfACrossTabTakesANameFormulaThatItKeeps)
{
    const ComPtr<ICrossTabObjectMembers> crossTab = addCrossTab();
    add(rows(crossTab.get()).get(), L"{Orders.Customer}");
    add(columns(crossTab.get()).get(), L"{Orders.Date}");
    const RDCrossTabObject& grid = model(crossTab.get());
    struct Case
    {
        // A reference and not a copy: the formula is set after the cases are made, and the checks
        // read it from the group's live options.
        const RDGroupOptions& options;
        const wchar_t* formula;
        const wchar_t* field;
    };
    const Case cases[] = {
        {grid.getRowGroup(0)->getGroupOptions(), L"\"Customer \" + {Orders.Customer}", L"Orders.Customer"},
        {grid.getColumnGroup(0)->getGroupOptions(), L"\"Day \" + ToText({Orders.Date})", L"Orders.Date"},
    };
    for (const Case& each : cases) {
        RDGroupNameFieldDefinition* name = each.options.getGroupNameField();
        ASSERT_TRUE(name) << each.field;
        ASSERT_TRUE(name->getGroupConditionField()) << "a group name knows its group's field: " << each.field;
        EXPECT_EQ(name->getGroupConditionField()->getName(), each.field);
        ComPtr<IGroupNameFieldDefinition> proxy;
        ASSERT_EQ(name->getProxyDispatch()->QueryInterface(__uuidof(IGroupNameFieldDefinition), proxy.putVoid()), S_OK);
        ASSERT_EQ(proxy->put_GroupNameConditionFormula(Bstr(each.formula).get()), S_OK) << each.field;
        Bstr text;
        EXPECT_EQ(proxy->get_GroupNameConditionFormula(text.put()), S_OK);
        EXPECT_EQ(text.view(), each.formula);
        ASSERT_TRUE(each.options.getGroupNameFormula()) << "the group's options hold it: " << each.field;
        // Comparing addresses shows that the options and the group's name field hold one formula
        // between them, so a change through either is seen by both.
        EXPECT_EQ(name->getGroupNameFormula(), each.options.getGroupNameFormula());
    }

    const auto reopened = report.roundTrip();
    const auto& copy = static_cast<const RDCrossTabObject&>(*reopened->section(AreaPairKind::report).getObjectAt(0));
    const RDFormulaFieldDefinition* rowFormula = copy.getRowGroup(0)->getGroupOptions().getGroupNameFormula();
    const RDFormulaFieldDefinition* columnFormula = copy.getColumnGroup(0)->getGroupOptions().getGroupNameFormula();
    ASSERT_TRUE(rowFormula);
    ASSERT_TRUE(columnFormula);
    // Both pointers lead into the reopened report, which is therefore kept until the last check.
    // The texts are compared because the addresses belong to another document.
    EXPECT_EQ(rowFormula->getText(), cases[0].formula);
    EXPECT_EQ(columnFormula->getText(), cases[1].formula);
}

// Two summaries of one field, added alike, share their definition until one of them takes another operation: then
// that position alone shows the new one.
TEST_F(CrossTabObjects, TwoSummariesOfOneFieldTakeTheirOperationsApart)
{
    ComPtr<ICrossTabObjectMembers> crossTab;
    const ComPtr<IObjectSummaryFieldDefinitions> cells =
        customersByDate(crossTab, {L"{Orders.Amount}", L"{Orders.Amount}"});
    const RDCrossTabObject& grid = model(crossTab.get());
    ASSERT_EQ(grid.getSummaryField(0), grid.getSummaryField(1));
    // Looks the definition up by position at every call. A shared position that takes another
    // operation gets another definition, so a reference kept from before would go on showing the
    // old one.
    const auto operationAt = [&](std::size_t index) {
        return static_cast<const RDSummaryFieldDefinition&>(*grid.getSummaryField(index)).getOperation();
    };

    ComPtr<ISummaryFieldDefinition> second;
    ASSERT_EQ(cells->get_Item(2, second.put()), S_OK);
    // From here the positions read sum and count, then maximum and count, then maximum and
    // average: each step changes one and must leave the other.
    ASSERT_EQ(second->put_SummaryType(ztSTCount), S_OK);
    EXPECT_EQ(operationAt(0), SummaryOperation::sum);
    EXPECT_EQ(operationAt(1), SummaryOperation::count);
    // The host's proxy of the second position shows what that position shows now.
    ZTSummaryType type{};
    ASSERT_EQ(second->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTCount);
    ComPtr<ISummaryFieldDefinition> first;
    ASSERT_EQ(cells->get_Item(1, first.put()), S_OK);
    ASSERT_EQ(first->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTSum);
    // Apart, each position has a summary and a proxy of its own again; the kept proxy changes its own position.
    ASSERT_EQ(first->put_SummaryType(ztSTMaximum), S_OK);
    EXPECT_EQ(operationAt(0), SummaryOperation::maximum);
    EXPECT_EQ(operationAt(1), SummaryOperation::count);
    ASSERT_EQ(second->put_SummaryType(ztSTAverage), S_OK);
    EXPECT_EQ(operationAt(0), SummaryOperation::maximum);
    EXPECT_EQ(operationAt(1), SummaryOperation::average);

    // Saved and read again, the two positions keep their operations.
    const auto reopened = report.roundTrip();
    const auto& copy = static_cast<const RDCrossTabObject&>(*reopened->section(AreaPairKind::report).getObjectAt(0));
    EXPECT_EQ(static_cast<const RDSummaryFieldDefinition&>(*copy.getSummaryField(0)).getOperation(),
              SummaryOperation::maximum);
    EXPECT_EQ(static_cast<const RDSummaryFieldDefinition&>(*copy.getSummaryField(1)).getOperation(),
              SummaryOperation::average);
}

// A position that shares its summary and takes another operation prints its figures as the report does once it is
// saved and reopened: a count, or a distinct count, is a whole number, and so again after a percentage of it.
TEST_F(CrossTabObjects, ASharedPositionGivenAnotherOperationPrintsAsItWillWhenReopened)
{
    // The text of 3 in each cell at the second position.
    const auto cellTexts = [](const RDCrossTabObject& grid) {
        std::vector<std::wstring> texts;
        for (const RDGridCell* cell : grid.crossTabDefinition().cells()) {
            const auto& object = static_cast<const RDFieldObject&>(*cell->getFieldObject(1));
            RefPtr<const RDFieldFormatInstance> format;
            FLFormatContext context;
            // The conditions are worked out first because the figures are printed from the
            // resulting instance and not from the options. A format left over from a sum, with two
            // decimals for instance, would print something like 3.00 where a count prints 3.
            EXPECT_EQ(
                object.getFieldFormatOptions()->evaluateConditions(nullptr, object.getValueType(), format, context),
                Status::ok);
            const std::int32_t three = 3;
            ValueTextPieces pieces;
            formatNumericValue(pieces, ValueType::int32, &three, format->numeric(ValueType::int32));
            texts.push_back(pieces.joinTexts());
        }
        return texts;
    };
    const struct
    {
        const wchar_t* field;
        std::vector<ZTSummaryType> steps;
    } cases[] = {
        {L"{Orders.Customer}", {ztSTDistinctCount}},
        {L"{Orders.Amount}", {ztSTCount}},
        {L"{Orders.Amount}", {ztSTCount, ztSTDPercentage, ztSTDistinctCount}},
    };
    for (const auto& [field, steps] : cases) {
        // The cross-tabs of the earlier cases stay in the header, so the new one comes after them
        // at index 0, 1 or 2. The index is taken before it is added and finds the same cross-tab
        // in the reopened report.
        const std::size_t at = report.section(AreaPairKind::report).getObjectCount();
        ComPtr<ICrossTabObjectMembers> crossTab;
        const ComPtr<IObjectSummaryFieldDefinitions> cells = customersByDate(crossTab, {field, field});
        ASSERT_EQ(model(crossTab.get()).getSummaryField(0), model(crossTab.get()).getSummaryField(1));
        ComPtr<ISummaryFieldDefinition> second;
        ASSERT_EQ(cells->get_Item(2, second.put()), S_OK);
        for (const ZTSummaryType step : steps)
            ASSERT_EQ(second->put_SummaryType(step), S_OK) << step;
        const std::vector<std::wstring> live = cellTexts(model(crossTab.get()));
        // Each holds for an empty list too, so without this check a cross-tab without cells would
        // pass unseen.
        ASSERT_FALSE(live.empty());
        EXPECT_THAT(live, testing::Each(L"3")) << field << " " << steps.size();
        const auto reopened = report.roundTrip();
        EXPECT_EQ(
            cellTexts(static_cast<const RDCrossTabObject&>(*reopened->section(AreaPairKind::report).getObjectAt(at))),
            live)
            << field << " " << steps.size();
    }
}

// Three sums of one field: a percentage taken at one shared position leaves the others as they were, a second one
// shares that percentage, and one of the two going back to an operation leaves the other a percentage.
TEST_F(CrossTabObjects, APercentageAtAPositionThatSharesItsSummaryChangesThatPositionAlone)
{
    ComPtr<ICrossTabObjectMembers> crossTab;
    const ComPtr<IObjectSummaryFieldDefinitions> cells =
        customersByDate(crossTab, {L"{Orders.Amount}", L"{Orders.Amount}", L"{Orders.Amount}"});
    const RDCrossTabObject& grid = model(crossTab.get());
    ASSERT_EQ(grid.getSummaryField(0), grid.getSummaryField(2));
    // The proxies are taken while the three positions still share one definition. Each has to
    // remember its position and not the definition, or the changes below would show up in the
    // wrong ones.
    std::vector<ComPtr<ISummaryFieldDefinition>> kept(3);
    for (LONG i = 0; i < 3; ++i)
        ASSERT_EQ(cells->get_Item(i + 1, kept[i].put()), S_OK);
    const std::size_t cellCount = grid.crossTabDefinition().cells().size();
    const std::vector<bool> signs(cellCount, true);
    const std::vector<bool> none(cellCount, false);
    struct Shown
    {
        ZTSummaryType type;
        SummaryOperation operation;
        bool percent;
    };
    // Looks at each position in three places that could drift apart: the model's definition, the
    // formats of its cells, and the proxy that the host has kept since the start.
    const auto expectShown = [&](const std::vector<Shown>& wanted, const char* step) {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const auto& summary = static_cast<const RDSummaryFieldDefinition&>(*grid.getSummaryField(i));
            EXPECT_EQ(summary.getOperation(), wanted[i].operation) << step << ", position " << i;
            EXPECT_EQ(summary.isPercentage(), wanted[i].percent) << step << ", position " << i;
            EXPECT_EQ(percentSignsOf(grid, i), wanted[i].percent ? signs : none) << step << ", position " << i;
            ZTSummaryType type{};
            EXPECT_EQ(kept[i]->get_SummaryType(&type), S_OK);
            EXPECT_EQ(type, wanted[i].type) << step << ", position " << i;
        }
    };
    const Shown sum{ztSTSum, SummaryOperation::sum, false};
    // A percentage keeps the operation that it divides, so its operation is still a sum; only the
    // type and the percent sign tell it from an ordinary one.
    const Shown share{ztSTDPercentage, SummaryOperation::sum, true};

    ASSERT_EQ(kept[0]->put_SummaryType(ztSTDPercentage), S_OK);
    expectShown({share, sum, sum}, "the first a percentage");
    EXPECT_NE(grid.getSummaryField(0), grid.getSummaryField(1));
    // The kept proxy divides the position's ordinary sum, which the other two positions show.
    ComPtr<IDispatch> part;
    ASSERT_EQ(kept[0]->get_SummarizedField(part.put()), S_OK);
    // The numerator is the same definition that position 1 still shows, not a copy of it. The
    // percentage thus depends on a summary that other positions use as well.
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), grid.getSummaryField(1));

    ASSERT_EQ(kept[1]->put_SummaryType(ztSTDPercentage), S_OK);
    expectShown({share, share, sum}, "the second too");
    EXPECT_EQ(grid.getSummaryField(0), grid.getSummaryField(1)) << "one percentage of one sum";

    ASSERT_EQ(kept[0]->put_SummaryType(ztSTAverage), S_OK);
    expectShown({{ztSTAverage, SummaryOperation::average, false}, share, sum}, "the first an average");
    // Position 0 has left the percentage, and position 1 still divides the ordinary sum, which now
    // stands at position 2 alone.
    ASSERT_EQ(kept[1]->get_SummarizedField(part.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), grid.getSummaryField(2));
}

// A host's proxy of a position of a shared summary answers E_POINTER once that position has gone, and once the summary
// itself has gone, and is released safely after.
TEST_F(CrossTabObjects, AKeptProxyOfASharedPositionLetsGoWhenThePositionGoes)
{
    ComPtr<ICrossTabObjectMembers> crossTab;
    const ComPtr<IObjectSummaryFieldDefinitions> cells =
        customersByDate(crossTab, {L"{Orders.Amount}", L"{Orders.Amount}"});
    ComPtr<ISummaryFieldDefinition> first;
    ComPtr<ISummaryFieldDefinition> second;
    ASSERT_EQ(cells->get_Item(1, first.put()), S_OK);
    ASSERT_EQ(cells->get_Item(2, second.put()), S_OK);
    ZTSummaryType type{};

    // The second position goes first, while the first still uses the shared definition. The
    // refusals that follow therefore come from the lost position, not from a lost summary.
    ASSERT_EQ(cells->Delete(2), S_OK);
    EXPECT_EQ(second->get_SummaryType(&type), E_POINTER);
    EXPECT_EQ(second->put_SummaryType(ztSTCount), E_POINTER);
    ASSERT_EQ(first->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTSum);

    // Now the last position goes, and the definition with it. The name is asked for as well, to
    // show that the refusal is not limited to the members about the summary's type.
    ASSERT_EQ(cells->Delete(1), S_OK);
    EXPECT_EQ(first->get_SummaryType(&type), E_POINTER);
    Bstr name;
    EXPECT_EQ(first->get_Name(name.put()), E_POINTER);
}

} // namespace
} // namespace zentyr::test
