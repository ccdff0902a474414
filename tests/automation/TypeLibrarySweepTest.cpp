// A host that knows the server only by its registered type library: from the Application it reaches every object it
// can, and calls every function of every interface that each object answers through the interface's own table of
// functions, with empty, null, extreme and wrong arguments, on guard pages. Nothing may crash, a null place for the
// result must be refused, and once the host lets everything go the server may be unloaded.

#include "automation/module/CDesignRunTimeApp.h"
#include "automation/module/ServerClasses.h"
#include "framework/Bstr.h"
#include "framework/ClassFactory.h"
#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentyr {
namespace {

/// One interface of one object, as the type library describes it.
struct Reached
{
    ComPtr<IUnknown> object; ///< Holds the interface itself.
    ComPtr<ITypeInfo> info;
    std::wstring name;
};

std::wstring nameOf(ITypeInfo& info, MEMBERID member = MEMBERID_NIL)
{
    Bstr name;
    info.GetDocumentation(member, name.put(), nullptr, nullptr, nullptr);
    return name.get() ? std::wstring(name.view()) : std::wstring();
}

/// What a parameter takes once aliases and enumerations are seen through.
struct ParameterType
{
    VARTYPE type = VT_EMPTY;       ///< Of the value, or of what a pointer points to.
    bool pointer = false;          ///< Passed through a pointer.
    bool out = false;              ///< The function writes through the pointer.
    bool in = true;                ///< The function reads what the pointer holds.
    bool pointerToPointer = false; ///< An interface's place: the result is an interface.
    bool typedInterface = false;   ///< An interface of the library: only null or such an object may be passed.
};

VARTYPE resolve(ITypeInfo& info, const TYPEDESC& description, bool& isInterface)
{
    isInterface = false;
    if (description.vt != VT_USERDEFINED)
        return description.vt;
    ComPtr<ITypeInfo> referred;
    if (FAILED(info.GetRefTypeInfo(description.hreftype, referred.put())))
        return VT_I4;
    TYPEATTR* attributes = nullptr;
    referred->GetTypeAttr(&attributes);
    VARTYPE result = VT_I4;
    if (attributes->typekind == TKIND_ALIAS)
        result = resolve(*referred, attributes->tdescAlias, isInterface);
    else if (attributes->typekind == TKIND_INTERFACE || attributes->typekind == TKIND_DISPATCH) {
        isInterface = true;
        result = VT_UNKNOWN;
    }
    referred->ReleaseTypeAttr(attributes);
    return result;
}

ParameterType typeOf(ITypeInfo& info, const ELEMDESC& element)
{
    ParameterType parameter;
    const USHORT flags = element.paramdesc.wParamFlags;
    const TYPEDESC* description = &element.tdesc;
    bool isInterface = false;
    if (description->vt == VT_PTR) {
        const TYPEDESC& target = *description->lptdesc;
        parameter.pointer = true;
        // IUnknown and IDispatch are pointers already.
        if (target.vt == VT_PTR || target.vt == VT_UNKNOWN || target.vt == VT_DISPATCH) {
            parameter.pointerToPointer = true;
            parameter.type = VT_UNKNOWN;
        } else {
            parameter.type = resolve(info, target, isInterface);
            // A pointer to an interface is the interface itself.
            if (isInterface) {
                parameter.pointer = false;
                parameter.type = VT_UNKNOWN;
                parameter.typedInterface = true;
            }
        }
    } else {
        parameter.type = resolve(info, *description, isInterface);
    }
    parameter.out = parameter.pointer && (flags & (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL));
    parameter.in = !parameter.out || (flags & PARAMFLAG_FIN);
    if (parameter.type == VT_DISPATCH)
        parameter.type = VT_UNKNOWN;
    return parameter;
}

/// How many rounds each function is called in: as many as the longest list of values below has.
constexpr int rounds = 9;
/// How deep the sweep follows the objects that objects hand out, and how many objects of one interface it keeps.
constexpr int deepestReach = 6;
constexpr int objectsOfAnInterface = 2;
/// The functions of IUnknown (3) and IDispatch (4) open every table, before the interface's own.
constexpr int inheritedFunctions = 7;

/// The values of one kind that a careless host may pass; a round takes one of each kind.
Variant valueOfRound(VARTYPE type, int round, IUnknown* someObject)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto pick = [&](std::initializer_list<Variant> values) {
        return *(values.begin() + static_cast<std::ptrdiff_t>(round) % static_cast<std::ptrdiff_t>(values.size()));
    };
    Variant value;
    switch (type) {
    case VT_BSTR: return pick({Variant(), Variant(L""), Variant(L"\x01?*:|"), Variant(std::wstring(3000, L'W'))});
    case VT_VARIANT:
        return pick({Variant(), Variant::null(), Variant::missing(), Variant(-1), Variant(L""), Variant(0x7FFFFFFF),
                     Variant(1e300), Variant(static_cast<IDispatch*>(nullptr)), Variant(someObject)});
    case VT_BOOL: value = pick({Variant(0), Variant(-1), Variant(2), Variant(1)}); break;
    case VT_R4:
    case VT_R8:
    case VT_DATE: value = pick({Variant(0.0), Variant(-1.0), Variant(1e300), Variant(nan)}); break;
    case VT_UNKNOWN: return pick({Variant(static_cast<IUnknown*>(nullptr)), Variant(someObject)});
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_CY:
    case VT_ERROR:
        value = pick({Variant(0), Variant(-1), Variant(std::numeric_limits<int>::min()),
                      Variant(std::numeric_limits<int>::max()), Variant(1), Variant(0x8000)});
        break;
    default:
        // A pointer of a kind that no round fills: null.
        value.vt = VT_BYREF | VT_UI1;
        value.byref = nullptr;
        return value;
    }
    if (type == VT_R4 || type == VT_R8 || type == VT_DATE) {
        if (type == VT_R4)
            value.fltVal = static_cast<float>(value.dblVal);
        value.vt = type;
        return value;
    }
    // Integers keep their bits in the low part of the union.
    if (type == VT_I8 || type == VT_UI8 || type == VT_CY)
        value.llVal = value.lVal;
    value.vt = type;
    return value;
}

/// Frees what a function wrote into a place for its result.
void freeResult(VARTYPE type, bool isInterface, void* place)
{
    if (isInterface) {
        if (auto* object = *static_cast<IUnknown**>(place))
            object->Release();
        return;
    }
    switch (type) {
    case VT_BSTR: SysFreeString(*static_cast<BSTR*>(place)); break;
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(place)); break;
    case VT_SAFEARRAY:
        if (auto* array = *static_cast<SAFEARRAY**>(place))
            SafeArrayDestroy(array);
        break;
    default: break;
    }
}

/// Members that wait for a person, or reach out of the process, whatever their arguments.
bool waitsForAPerson(std::wstring_view member)
{
    static const std::set<std::wstring_view> members{L"PrintOut", L"PrinterSetup", L"PromptForExportOptions", L"Export",
                                                     L"ShowHelp"};
    return members.contains(member);
}

/// The designer's interfaces, whose members open the designer's dialogs and experts for a person: tests/host drives
/// them.
bool isForADesigner(std::wstring_view interfaceName)
{
    return interfaceName == L"IDReport" || interfaceName == L"IDGraphObject";
}

class Sweeper
{
public:
    explicit Sweeper(ITypeLib& library) : m_library(library) {}

    /// Adds each interface of the library that the object answers, and what its properties without arguments hand
    /// out, to the objects to sweep; at most a few of each interface.
    void reach(IUnknown* object, int depth)
    {
        if (!object || depth > deepestReach)
            return;
        const UINT count = m_library.GetTypeInfoCount();
        for (UINT index = 0; index < count; ++index) {
            ComPtr<ITypeInfo> info = vtableInfo(index);
            if (!info || isForADesigner(nameOf(*info)))
                continue;
            TYPEATTR* attributes = nullptr;
            info->GetTypeAttr(&attributes);
            const IID id = attributes->guid;
            info->ReleaseTypeAttr(attributes);
            ComPtr<IUnknown> answer;
            if (FAILED(object->QueryInterface(id, answer.putVoid())) || !answer)
                continue;
            int& seen = m_seen[nameOf(*info)];
            if (seen >= objectsOfAnInterface)
                continue;
            ++seen;
            m_reached.push_back({answer, info, nameOf(*info)});
            m_current = info.get();
            for (ComPtr<IUnknown>& next : handedOut(*answer, *info))
                reach(next.get(), depth + 1);
        }
    }

    /// Calls each function of each reached interface in every round; the functions that delete go last.
    void sweep(IUnknown* someObject)
    {
        for (const bool deleting : {false, true}) {
            for (const Reached& each : m_reached)
                sweepInterface(each, deleting, someObject);
        }
    }

    std::vector<std::wstring> successesWithoutAPlace;
    std::vector<std::wstring> unmadeCalls; ///< Those that the system's call machinery could not make.
    int calls = 0;
    std::set<std::wstring> interfaces() const
    {
        std::set<std::wstring> names;
        for (const Reached& each : m_reached)
            names.insert(each.name);
        return names;
    }
    void clear() { m_reached.clear(); }

private:
    /// The description of the interface's table of functions: a dual interface's, or an interface's own.
    ComPtr<ITypeInfo> vtableInfo(UINT index)
    {
        ComPtr<ITypeInfo> info;
        TYPEKIND kind{};
        if (FAILED(m_library.GetTypeInfoType(index, &kind)) || FAILED(m_library.GetTypeInfo(index, info.put())))
            return nullptr;
        if (kind == TKIND_INTERFACE)
            return info;
        if (kind != TKIND_DISPATCH)
            return nullptr;
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> dual;
        if (FAILED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) ||
            FAILED(info->GetRefTypeInfo(reference, dual.put())))
            return nullptr;
        return dual;
    }

    /// What the interface's properties and functions of no argument, and Item(1), give as objects.
    std::vector<ComPtr<IUnknown>> handedOut(IUnknown& object, ITypeInfo& info)
    {
        std::vector<ComPtr<IUnknown>> objects;
        forEachFunction(info, [&](const FUNCDESC& function, const std::wstring& name) {
            if (function.invkind != INVOKE_PROPERTYGET && function.invkind != INVOKE_FUNC)
                return;
            if (name == L"Parent" || name == L"Application" || name == L"_NewEnum")
                return;
            const bool item = name == L"Item" && function.cParams == 2;
            if (function.cParams != 1 && !item)
                return;
            const ParameterType result = typeOf(info, function.lprgelemdescParam[function.cParams - 1]);
            if (!result.pointerToPointer)
                return;
            Variant index(1);
            std::vector<VARIANTARG> values;
            std::vector<VARTYPE> types;
            if (item) {
                const ParameterType first = typeOf(info, function.lprgelemdescParam[0]);
                if (first.type == VT_VARIANT) {
                    values.push_back(index);
                    types.push_back(VT_VARIANT);
                } else {
                    VARIANTARG number{};
                    number.vt = first.type == VT_I2 ? VT_I2 : VT_I4;
                    number.lVal = 1;
                    values.push_back(number);
                    types.push_back(number.vt);
                }
            }
            IUnknown* handed = nullptr;
            VARIANTARG place{};
            place.vt = VT_BYREF | VT_UNKNOWN;
            place.ppunkVal = &handed;
            values.push_back(place);
            types.push_back(VT_BYREF | VT_UNKNOWN);
            if (SUCCEEDED(invoke(object, function, values, types)) && handed)
                objects.emplace_back(ComPtr<IUnknown>::adopt(handed));
        });
        return objects;
    }

    template <class Visit>
    void forEachFunction(ITypeInfo& info, const Visit& visit)
    {
        TYPEATTR* attributes = nullptr;
        info.GetTypeAttr(&attributes);
        const UINT functions = attributes->cFuncs;
        info.ReleaseTypeAttr(attributes);
        for (UINT index = 0; index < functions; ++index) {
            FUNCDESC* function = nullptr;
            if (FAILED(info.GetFuncDesc(index, &function)))
                continue;
            // Those of IUnknown and IDispatch are not the interface's own.
            if (function->oVft >= static_cast<SHORT>(inheritedFunctions * sizeof(void*)))
                visit(*function, nameOf(info, function->memid));
            info.ReleaseFuncDesc(function);
        }
    }

    HRESULT invoke(IUnknown& object, const FUNCDESC& function, std::vector<VARIANTARG>& values,
                   std::vector<VARTYPE>& types)
    {
        std::vector<VARIANTARG*> arguments;
        for (VARIANTARG& value : values)
            arguments.push_back(&value);
        VARIANT result{};
        const HRESULT called = DispCallFunc(&object, static_cast<ULONG_PTR>(function.oVft), CC_STDCALL, VT_ERROR,
                                            static_cast<UINT>(values.size()), types.data(), arguments.data(), &result);
        if (FAILED(called)) {
            unmadeCalls.push_back(nameOf(*m_current, function.memid));
            return called;
        }
        return result.scode;
    }

    void sweepInterface(const Reached& reached, bool deleting, IUnknown* someObject)
    {
        m_current = reached.info.get();
        forEachFunction(*reached.info, [&](const FUNCDESC& function, const std::wstring& name) {
            const bool deletes = name.starts_with(L"Delete") || name.starts_with(L"Remove") || name == L"Discard" ||
                                 name.starts_with(L"Swap") || name == L"ClearCurrentAndDefaultValues";
            if (deletes != deleting || waitsForAPerson(name))
                return;
            for (int round = 0; round < rounds; ++round)
                callInRound(reached, function, reached.name + L"." + name, round, someObject);
        });
    }

    /// Round 0 gives each place for a result as null; the others give real places and the round's values.
    void callInRound(const Reached& reached, const FUNCDESC& function, const std::wstring& member, int round,
                     IUnknown* someObject)
    {
        const auto count = static_cast<std::size_t>(function.cParams);
        std::vector<VARIANTARG> values(count);
        std::vector<VARTYPE> types(count);
        std::vector<Variant> kept(count);
        // Room for whatever a function writes back: a VARIANT is the largest.
        std::vector<VARIANT> places(count);
        bool hasOut = false;
        for (std::size_t index = 0; index < count; ++index) {
            const ParameterType parameter = typeOf(*reached.info, function.lprgelemdescParam[index]);
            VARIANTARG& value = values[index];
            places[index] = VARIANT{};
            if (parameter.pointerToPointer || parameter.out || parameter.pointer) {
                hasOut = hasOut || parameter.out || parameter.pointerToPointer;
                if (parameter.in && !parameter.pointerToPointer) {
                    kept[index] = valueOfRound(parameter.type, round, someObject);
                    if (parameter.type == VT_VARIANT)
                        static_cast<void>(VariantCopy(&places[index], &kept[index]));
                    else if (parameter.type == VT_BSTR)
                        places[index].llVal = reinterpret_cast<LONGLONG>(
                            kept[index].vt == VT_BSTR ? SysAllocString(kept[index].bstrVal) : nullptr);
                    else
                        std::memcpy(&places[index], &kept[index].lVal, sizeof(LONGLONG));
                }
                value.vt = VT_BYREF | VT_UI1;
                value.byref = round == 0 && parameter.out ? nullptr : &places[index];
                if (round == 0 && parameter.pointerToPointer)
                    value.byref = nullptr;
                types[index] = VT_BYREF | VT_UI1;
                continue;
            }
            kept[index] = valueOfRound(parameter.type, round, someObject);
            if (parameter.type == VT_BSTR && kept[index].vt != VT_BSTR) {
                kept[index].reset();
                kept[index].vt = VT_BSTR;
                kept[index].bstrVal = nullptr;
            }
            if (parameter.typedInterface)
                kept[index] = Variant(static_cast<IUnknown*>(nullptr));
            value = kept[index];
            types[index] = parameter.type == VT_VARIANT ? VT_VARIANT : kept[index].vt;
            if (parameter.type == VT_VARIANT) {
                // Passed by value: the callee receives a copy that it must not free.
                types[index] = VT_VARIANT;
            } else if (parameter.type == VT_BOOL) {
                value.vt = VT_BOOL;
                types[index] = VT_BOOL;
            } else if (parameter.type == VT_UNKNOWN) {
                types[index] = VT_UNKNOWN;
            }
        }
        // A VARIANT passed by value is handed to DispCallFunc as its own VARIANTARG.
        std::vector<VARIANTARG> byValue(values);
        for (std::size_t index = 0; index < count; ++index) {
            if (types[index] == VT_VARIANT)
                byValue[index] = kept[index];
        }
        if (tracing)
            std::fwprintf(stderr, L"%ls %d\n", member.c_str(), round), std::fflush(stderr);
        const HRESULT result = invoke(*reached.object, function, byValue, types);
        ++calls;
        if (round == 0 && hasOut && SUCCEEDED(result))
            successesWithoutAPlace.push_back(member);
        for (std::size_t index = 0; index < count; ++index) {
            if (values[index].vt != (VT_BYREF | VT_UI1) || !values[index].byref)
                continue;
            const ParameterType parameter = typeOf(*reached.info, function.lprgelemdescParam[index]);
            if (SUCCEEDED(result) || parameter.in)
                freeResult(parameter.type, parameter.pointerToPointer, &places[index]);
        }
    }

    ITypeLib& m_library;
    /// With ZENTYR_SWEEP_TRACE set, each call is named before it is made, so that a crash names its member.
    const bool tracing = GetEnvironmentVariableW(L"ZENTYR_SWEEP_TRACE", nullptr, 0) > 0;
    ITypeInfo* m_current = nullptr;
    std::vector<Reached> m_reached;
    std::map<std::wstring, int> m_seen;
};

TEST(TypeLibrarySweep, NoFunctionOfTheLibraryFailsAHostThatPassesNothingUseful)
{
    const ModuleHandle server(LoadLibraryW((moduleFolder() + L"ztdesrt.dll").c_str()));
    ASSERT_TRUE(server);
    const test::PrivateRegistry registry(HKEY_CLASSES_ROOT);
    ASSERT_EQ(findExport<HRESULT(WINAPI*)()>(server.get(), "DllRegisterServer")(), S_OK);
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(LIBID_ZTDESRT, 10, 0, LOCALE_NEUTRAL, library.put()), S_OK);

    const test::GuardPages guard;
    // The module's start brings the desktop's user, whom its stop takes away again.
    const struct Module
    {
        Module() : started(startModule()) {}
        ~Module() { stopModule(ModuleEnd::unload); }
        const bool started;
    } module;
    ASSERT_TRUE(module.started);
    const ScriptedUser user;
    std::set<std::wstring> reachedInterfaces;
    {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getServerClassObject(CLSID_Application, IID_IClassFactory, factory.putVoid()), S_OK);
        ComPtr<IApplication> application;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, application.putVoid()), S_OK);
        factory = nullptr;
        ComPtr<IReport> report;
        ASSERT_EQ(application->NewReport(report.put()), S_OK);
        ASSERT_EQ(test::addOrdersTable(*report), S_OK);
        // Something in each collection, so that Item(1) reaches an object of each kind.
        ComPtr<IDatabaseFieldDefinition> customer;
        ASSERT_EQ(test::findOrdersField(*report, L"Customer", customer.put()), S_OK);
        ASSERT_EQ(report->AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK);
        ComPtr<ISortFields> sorts;
        ASSERT_EQ(report->get_RecordSortFields(sorts.put()), S_OK);
        ASSERT_EQ(sorts->Add(queryInterface<IFieldDefinition>(customer.get()).get(), ztDescendingOrder), S_OK);
        ComPtr<ISortField> sort;
        ASSERT_EQ(sorts->get_Item(1, sort.put()), S_OK);
        ComPtr<IFormulaFieldDefinitions> formulas;
        ASSERT_EQ(report->get_FormulaFields(formulas.put()), S_OK);
        ComPtr<IFormulaFieldDefinition> formula;
        ASSERT_EQ(formulas->Add(Bstr(L"Tax").get(), Bstr(L"{Orders.Amount} * 0.2").get(), formula.put()), S_OK);
        ComPtr<IParameterFieldDefinitions> parameters;
        ASSERT_EQ(report->get_ParameterFields(parameters.put()), S_OK);
        ComPtr<IParameterFieldDefinition> parameter;
        ASSERT_EQ(parameters->Add(Bstr(L"Minimum").get(), ztNumberField, parameter.put()), S_OK);
        ComPtr<IReportAlerts> alerts;
        ASSERT_EQ(report->get_ReportAlerts(alerts.put()), S_OK);
        ComPtr<IReportAlert> alert;
        ASSERT_EQ(alerts->Add(Bstr(L"Large").get(), nullptr, VARIANT_TRUE, Bstr(L"{Orders.Amount} > 100").get(),
                              nullptr, alert.put()),
                  S_OK);
        ComPtr<IAreas> areas;
        ASSERT_EQ(report->get_Areas(areas.put()), S_OK);
        ComPtr<IArea> area;
        ASSERT_EQ(areas->get_Item(Variant(L"GF1"), area.put()), S_OK);
        ComPtr<ISections> sections;
        ASSERT_EQ(area->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> footer;
        ASSERT_EQ(sections->get_Item(Variant(1), footer.put()), S_OK);
        ComPtr<IFieldObject> sum;
        ASSERT_EQ(
            footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 0, 0, Variant::missing(), sum.put()),
            S_OK);
        ComPtr<ITextObject> text;
        ASSERT_EQ(footer->AddTextObject(Bstr(L"Total").get(), 2000, 0, Variant::missing(), text.put()), S_OK);
        ComPtr<IBoxObject> box;
        ASSERT_EQ(footer->AddBoxObject(0, 0, 500, 100, Variant::missing(), box.put()), S_OK);
        ComPtr<IExportOptions> options;
        ASSERT_EQ(report->get_ExportOptions(options.put()), S_OK);

        Sweeper sweeper(*library);
        sweeper.reach(application.get(), 0);
        for (IUnknown* object :
             std::initializer_list<IUnknown*>{report.get(), sort.get(), sum.get(), text.get(), box.get(), options.get(),
                                              alert.get(), parameter.get()})
            sweeper.reach(object, 1);
        reachedInterfaces = sweeper.interfaces();
        sweeper.sweep(report.get());
        EXPECT_GT(sweeper.calls, 5000);
        EXPECT_THAT(sweeper.successesWithoutAPlace, testing::IsEmpty())
            << "a null place for the result is refused, never taken for success";
        EXPECT_THAT(sweeper.unmadeCalls, testing::IsEmpty());
        sweeper.clear();

        // What is left still answers.
        LONG count = 0;
        EXPECT_EQ(areas->get_Count(&count), S_OK);
    }
    for (const wchar_t* name : {L"IApplication",
                                L"IReport",
                                L"IAreas",
                                L"IArea",
                                L"ISections",
                                L"ISection",
                                L"IReportObjects",
                                L"IFieldObject",
                                L"ITextObject",
                                L"IDatabase",
                                L"IDatabaseTables",
                                L"IDatabaseTable",
                                L"IDatabaseFieldDefinitions",
                                L"IFormulaFieldDefinitions",
                                L"ISortFields",
                                L"ISortField",
                                L"IParameterFieldDefinitions",
                                L"IExportOptions",
                                L"IGroupNameFieldDefinitions",
                                L"ISummaryFieldDefinitions",
                                L"IReportAlerts",
                                L"IPageEngine",
                                L"IZentyrReportSourceEx",
                                L"IZentyrReportSourceEx2"})
        EXPECT_TRUE(reachedInterfaces.contains(name)) << "reached " << testing::PrintToString(name);
    EXPECT_EQ(canUnloadNow(), S_OK) << "the host has let everything go";
    ASSERT_EQ(findExport<HRESULT(WINAPI*)()>(server.get(), "DllUnregisterServer")(), S_OK);
}

} // namespace
} // namespace zentyr
