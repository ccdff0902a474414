// A report with a cross-tab of the amounts by customer in its report header, and a chart of that cross-tab beside it,
// for the tests of the chart's automation object; and the means to call the chart's members late-bound, as a script
// does, and to find where each sits in its interface.
#pragma once

#include "automation/chart/RDChartObjectProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Variant.h"
#include "model/chart/RDChartStyle.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>
#include <olectl.h>

#include <utility>
#include <vector>

namespace zentyr::test {

/// A standard font object of the face and size in points.
inline ComPtr<IFontDisp> makeFont(const wchar_t* face, std::int64_t points)
{
    FONTDESC description{sizeof(FONTDESC),
                         const_cast<LPOLESTR>(face),
                         CY{.int64 = points * 10000},
                         FW_NORMAL,
                         ANSI_CHARSET,
                         FALSE,
                         FALSE,
                         FALSE};
    ComPtr<IFontDisp> font;
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, font.putVoid()), S_OK);
    return font;
}

class ChartAutomation : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    /// The cross-tab that the chart charts.
    ComPtr<ICrossTabObject> crossTab;
    ComPtr<IGraphObject> chart = addChart();

    ComPtr<IGraphObject> addChart()
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> header;
        EXPECT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
        EXPECT_EQ(header->AddCrossTabObject(100, 50, crossTab.put()), S_OK);
        RDCrossTabObject& grid = *getProxiedObject<RDCrossTabObject>(crossTab.get());
        EXPECT_EQ(grid.addRow(report.column(L"Orders.Customer")), Status::ok);
        EXPECT_EQ(grid.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
        ComPtr<IGraphObject> made;
        const Variant source(static_cast<IDispatch*>(crossTab.get()));
        EXPECT_EQ(header->AddGraphObject(ztCrossTabGraph, 200, 2000, source, made.put()), S_OK);
        return made;
    }
    /// A host's property sink, connected to the chart until the connection goes.
    struct ConnectedSink
    {
        ComPtr<EditSink> sink = makeComObject<EditSink>();
        ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
        ~ConnectedSink()
        {
            if (point)
                EXPECT_EQ(point->Unadvise(cookie), S_OK);
        }
    };
    void connect(ConnectedSink& connected)
    {
        ASSERT_EQ(queryInterface<IConnectionPointContainer>(chart.get())
                      ->FindConnectionPoint(IID_IPropertyNotifySink, connected.point.put()),
                  S_OK);
        ASSERT_EQ(connected.point->Advise(connected.sink->identity(), &connected.cookie), S_OK);
    }

    ChartLook& look() const { return getProxiedObject<RDChartObject>(chart.get())->getChartStyle()->look(); }
    const RDChartStyle& style() const { return *getProxiedObject<RDChartObject>(chart.get())->getChartStyle(); }

    /// Calls a member late-bound, as a script does.
    HRESULT invoke(DISPID member, WORD flags, Variant* result, std::vector<Variant> arguments = {})
    {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), nullptr,
                              static_cast<UINT>(arguments.size()), 0};
        if (flags == DISPATCH_PROPERTYPUT) {
            parameters.rgdispidNamedArgs = &named;
            parameters.cNamedArgs = 1;
        }
        EXCEPINFO exception{};
        const HRESULT answer = chart->Invoke(member, IID_NULL, 0, flags, &parameters, result, &exception, nullptr);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // A failing member reaches a script as an exception that carries its result.
        return answer == DISP_E_EXCEPTION ? exception.scode : answer;
    }
    HRESULT put(DISPID member, Variant value) { return invoke(member, DISPATCH_PROPERTYPUT, nullptr, {value}); }
    Variant get(DISPID member)
    {
        Variant result;
        EXPECT_EQ(invoke(member, DISPATCH_PROPERTYGET, &result), S_OK) << member;
        return result;
    }
    DISPID idOf(const wchar_t* member)
    {
        BSTR name = SysAllocString(member);
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(chart->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << member;
        SysFreeString(name);
        return id;
    }
    /// Where the accessors of a member sit in the interface's table, after IDispatch's own seven methods.
    std::vector<std::pair<INVOKEKIND, int>> placesOf(DISPID member)
    {
        std::vector<std::pair<INVOKEKIND, int>> places;
        ComPtr<ITypeInfo> info;
        EXPECT_EQ(chart->GetTypeInfo(0, 0, info.put()), S_OK);
        TYPEATTR* attributes = nullptr;
        EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
        const UINT functions = attributes->cFuncs;
        info->ReleaseTypeAttr(attributes);
        for (UINT each = 0; each < functions; ++each) {
            FUNCDESC* function = nullptr;
            EXPECT_EQ(info->GetFuncDesc(each, &function), S_OK);
            if (function->memid == member)
                places.emplace_back(function->invkind,
                                    static_cast<int>(function->oVft / static_cast<SHORT>(sizeof(void*))) - 7);
            info->ReleaseFuncDesc(function);
        }
        return places;
    }
    static std::int32_t asInt(const Variant& value)
    {
        VARIANT copy;
        VariantInit(&copy);
        EXPECT_EQ(VariantChangeType(&copy, const_cast<VARIANT*>(static_cast<const VARIANT*>(&value)), 0, VT_I4), S_OK);
        return V_I4(&copy);
    }
};

} // namespace zentyr::test
