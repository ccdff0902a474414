// Every member of every automation object, called late-bound with empty, null, wrong and extreme arguments, answers
// without crashing, and the objects still answer afterwards.

#include "automation/application/CMApplication.h"
#include "automation/fields/ParameterValueObjects.h"
#include "automation/objects/alerts/AlertObjects.h"
#include "automation/proxies/ProxyTable.h"
#include "automation/report/CMReport.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// The arguments of one round: every parameter gets the same value.
const Variant argumentRounds[] = {
    Variant(),    Variant::null(),   Variant(-1),    Variant(0x7FFFFFFF),
    Variant(L""), Variant(L"GH9zz"), Variant(1e300), Variant(static_cast<IDispatch*>(nullptr)),
};

/// Calls each function that the object's type information describes; gives how many calls were made.
int sweep(IDispatch& object)
{
    // An object without type information adds no calls instead of failing here; the minimum total
    // at the end of the test guards against too many of those.
    ComPtr<ITypeInfo> info;
    if (FAILED(object.GetTypeInfo(0, 0, info.put())))
        return 0;
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes)))
        return 0;
    const UINT functions = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);

    int calls = 0;
    for (UINT index = 0; index < functions; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(index, &function)))
            continue;
        // What the calls need is copied out, since the description is released before the first
        // Invoke.
        const DISPID member = function->memid;
        const INVOKEKIND kind = function->invkind;
        // A parameter flagged as the return value is not passed in; Invoke hands it back through
        // result. A getter described with an index and a return value therefore has one input.
        int inputs = 0;
        for (SHORT parameter = 0; parameter < function->cParams; ++parameter) {
            if (!(function->lprgelemdescParam[parameter].paramdesc.wParamFlags & PARAMFLAG_FRETVAL))
                ++inputs;
        }
        info->ReleaseFuncDesc(function);
        // Those inherited from IDispatch and IUnknown are not the object's own.
        if (member >= 0x60000000 && member <= 0x6002FFFF)
            continue;

        // Each member is called eight times, once per round. DISPPARAMS holds its arguments last
        // first, but that makes no difference here because they are all equal: a method with two
        // inputs gets -1 and -1 in the third round.
        for (const Variant& round : argumentRounds) {
            std::vector<Variant> arguments(static_cast<std::size_t>(inputs), round);
            DISPID named = DISPID_PROPERTYPUT;
            DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), nullptr,
                                  static_cast<UINT>(arguments.size()), 0};
            // Automation requires the new value of a property put to be named DISPID_PROPERTYPUT.
            // Without it the call could be refused before it reached the member. The variable
            // named must outlive the call, as only its address is passed.
            if (kind == INVOKE_PROPERTYPUT || kind == INVOKE_PROPERTYPUTREF) {
                parameters.rgdispidNamedArgs = &named;
                parameters.cNamedArgs = 1;
            }
            Variant result;
            EXCEPINFO exception{};
            UINT badArgument = 0;
            // The result code is dropped on purpose: a refusal is as good an answer as a success,
            // and only a crash fails the sweep.
            static_cast<void>(object.Invoke(member, IID_NULL, 0, static_cast<WORD>(kind), &parameters, result.put(),
                                            &exception, &badArgument));
            // The caller owns the strings of the exception information. It starts zeroed, and
            // SysFreeString accepts null, so this also holds for calls that raised nothing.
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrHelpFile);
            // Refused calls count too, so the total measures members reached and not calls that
            // succeeded.
            ++calls;
        }
    }
    return calls;
}

TEST(MemberSweep, NoMemberCrashesOnWhatAHostMayPass)
{
    // The proxies are installed before any object is made. The inner block makes the report, the
    // database and all interface pointers go out of scope before the proxies are uninstalled.
    installAutomationProxies();
    {
        // Declared before the report, so the database outlives the report that has its table.
        SqliteFixture data("CREATE TABLE Orders(Id INTEGER, Amount NUMERIC)");
        TestReport report;
        report->setFieldDatabase(nullptr);
        addSqliteTable(report.definition(), data, L"Orders");
        // This group is what later gives the group name fields their first item.
        report.addGroup(report.column(L"Orders.Amount"));
        report.placeLine(report.detail());
        CMReport& automation = CMReport::attachTo(*report.document);
        const auto application = makeComObject<CMApplication>();
        automation.setApplication(*application);

        // Each object is taken before any sweep, since a sweep may delete what others stand for.
        std::vector<ComPtr<IDispatch>> objects{ComPtr<IDispatch>(static_cast<IReport*>(&automation)),
                                               ComPtr<IDispatch>(static_cast<IApplication*>(application.get()))};
        // Null is passed over, so an object that could not be made is simply not swept. The stored
        // pointer holds its own reference, which keeps the object alive through every sweep even
        // after the local pointer or temporary is gone.
        const auto take = [&](IUnknown* object) {
            if (object)
                objects.push_back(queryInterface<IDispatch>(object));
        };
        ComPtr<IAreas> areas;
        automation.get_Areas(areas.put());
        take(areas.get());
        ComPtr<ISections> sections;
        automation.get_Sections(sections.put());
        take(sections.get());
        const auto detail = report.detail().getProxyInterface<ISection>();
        // The box, the text and the field go into the details before the loop over the sections,
        // which then picks them up with the line through each section's objects.
        ComPtr<IBoxObject> box;
        detail->AddBoxObject(0, 0, 500, 100, Variant::missing(), box.put());
        ComPtr<ITextObject> text;
        detail->AddTextObject(Bstr(L"Swept").get(), 0, 0, Variant::missing(), text.put());
        ComPtr<IFieldObject> field;
        detail->AddFieldObject(Variant(L"{Orders.Amount}"), 0, 0, field.put());
        for (RDSection* section : report->sectionOrder()) {
            take(section->getArea()->getProxyDispatch().get());
            const auto proxy = section->getProxyInterface<ISection>();
            take(proxy.get());
            ComPtr<IReportObjects> objectsOfSection;
            proxy->get_ReportObjects(objectsOfSection.put());
            take(objectsOfSection.get());
            for (const auto& object : section->objects())
                take(object->getProxyDispatch().get());
        }
        ComPtr<IDatabase> database;
        automation.get_Database(database.put());
        take(database.get());
        ComPtr<IDatabaseTables> tables;
        database->get_Tables(tables.put());
        take(tables.get());
        ComPtr<IDatabaseTable> table;
        // Items are counted from 1 in these collections.
        tables->get_Item(1, table.put());
        take(table.get());
        ComPtr<INameValuePairs> properties;
        table->get_ConnectionProperties(properties.put());
        take(properties.get());
        ComPtr<ITableLinks> links;
        database->get_Links(links.put());
        take(links.get());

        ComPtr<IFormulaFieldDefinitions> formulas;
        automation.get_FormulaFields(formulas.put());
        take(formulas.get());
        ComPtr<IFormulaFieldDefinition> formula;
        formulas->Add(Bstr(L"Swept").get(), Bstr(L"1").get(), formula.put());
        take(formula.get());
        ComPtr<ISortFields> sortFields;
        automation.get_RecordSortFields(sortFields.put());
        take(sortFields.get());
        // The formula made above becomes the sort field, so that the collection has a first item
        // to take.
        sortFields->Add(queryInterface<IFieldDefinition>(formula.get()).get(), ztAscendingOrder);
        ComPtr<ISortField> sortField;
        sortFields->get_Item(1, sortField.put());
        take(sortField.get());
        ComPtr<ISortFields> groupSortFields;
        automation.get_GroupSortFields(groupSortFields.put());
        take(groupSortFields.get());
        ComPtr<IReportAlerts> alerts;
        automation.get_ReportAlerts(alerts.put());
        take(alerts.get());
        ComPtr<IReportAlert> alert;
        alerts->Add(Bstr(L"Swept").get(), nullptr, VARIANT_TRUE, Bstr(L"true").get(), nullptr, alert.put());
        take(alert.get());
        ComPtr<IReportAlertInstances> instances;
        alert->get_AlertInstances(instances.put());
        take(instances.get());
        // Made directly, so that the members of an alert instance are swept without the collection
        // having to hold one.
        take(static_cast<IReportAlertInstance*>(
            makeComObject<CMReportAlertInstance>(*report.document, *alert, std::nullopt).get()));
        // Since take ignores null, a failed creation would otherwise only shrink the sweep without
        // a word.
        ASSERT_TRUE(box && text && sortField && alert && instances) << "the objects of the sweep were made";
        ComPtr<ISQLExpressionFieldDefinitions> expressions;
        automation.get_SQLExpressionFields(expressions.put());
        take(expressions.get());
        ComPtr<ISQLExpressionFieldDefinition> expression;
        expressions->Add(Bstr(L"Swept").get(), Bstr(L"1").get(), expression.put());
        take(expression.get());
        ComPtr<IRunningTotalFieldDefinitions> totals;
        automation.get_RunningTotalFields(totals.put());
        take(totals.get());
        ComPtr<IRunningTotalFieldDefinition> total;
        totals->Add(Bstr(L"Swept").get(), total.put());
        take(total.get());
        ComPtr<IParameterFieldDefinitions> parameters;
        automation.get_ParameterFields(parameters.put());
        take(parameters.get());
        ComPtr<IParameterFieldDefinition> parameter;
        parameters->Add(Bstr(L"Swept").get(), ztNumberField, parameter.put());
        take(parameter.get());
        ComPtr<ISummaryFieldDefinitions> summaries;
        automation.get_SummaryFields(summaries.put());
        take(summaries.get());
        ComPtr<ISummaryFieldDefinition> summary;
        summaries->Add(0, Variant(L"{Orders.Amount}"), ztSTSum, Variant(), summary.put());
        take(summary.get());
        ComPtr<IGroupNameFieldDefinitions> groupNames;
        automation.get_GroupNameFields(groupNames.put());
        take(groupNames.get());
        ComPtr<IGroupNameFieldDefinition> groupName;
        groupNames->get_Item(1, groupName.put());
        take(groupName.get());
        take(report.column(L"Orders.Amount").getProxyDispatch().get());
        // Only a plain pointer to the definition is received here; what the sweep keeps is a
        // reference to its proxy.
        RDSpecialVarFieldDefinition* pageNumber = nullptr;
        ASSERT_EQ(report.fields().getSpecialVarField(SpecialVarType::pageNumber, pageNumber), Status::ok);
        take(pageNumber->getProxyDispatch().get());
        // These four parameter value objects stand alone, outside the report. Once each statement
        // ends, the reference in objects keeps them alive.
        take(static_cast<IParameterValue*>(makeComObject<CMParameterValue>().get()));
        take(static_cast<IParameterValues*>(makeComObject<CMParameterValues>().get()));
        take(static_cast<IParameterValueInfo*>(makeComObject<CMParameterValueInfo>().get()));
        take(static_cast<IParameterValueInfos*>(makeComObject<CMParameterValueInfos>().get()));

        int calls = 0;
        // The report and the application are swept first, so the later objects are called after
        // the report's own members have already run with every round of arguments.
        for (const ComPtr<IDispatch>& object : objects)
            calls += sweep(*object);
        // With eight calls for each member, more than 3000 calls means at least 376 members,
        // counted over all objects. Too few would show that objects or their type information were
        // lacking.
        EXPECT_GT(calls, 3000);
        // What is left still answers.
        LONG count = 0;
        // The areas collection was taken before the sweep and was itself swept, so this asks an
        // object that has been through all of it.
        EXPECT_EQ(areas->get_Count(&count), S_OK);
    }
    uninstallAutomationProxies();
}

} // namespace
} // namespace zentyr::test
