// The automation object of a map: the members of any report object under the map's own interface, its kind, and the
// condition formulas that a map takes.

#include "automation/chart/RDMapObjectProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// These tests drive a map through the COM interface a host would hold. The fixture places one map
// in the report header section and asks it for its IMapObject, and each test then reads or changes
// the map through that pointer. Some tests look at the model behind it as well, either the map
// read back after a round trip or the section that the map is deleted from. Type information
// supplies the dispatch ids and vtable positions that are compared with a table of expected
// members.
class MapObjectProxy : public testing::Test
{
protected:
    // The order of these members matters. Each initialiser uses members declared above it, and
    // destruction runs backwards, so the interface pointer in map is released before the report
    // and the installed proxies go.
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    RDSection& header = report.section(AreaPairKind::report);
    // The section takes the map over through the unique_ptr, so this reference is valid only until
    // the section deletes the object.
    RDMapObject& placed = report.place(std::make_unique<RDMapObject>(header, nullptr), header);
    ComPtr<IMapObject> map = proxyOf(placed);

    // EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns a value. On
    // failure the result stays null, which the first test checks for.
    static ComPtr<IMapObject> proxyOf(RDMapObject& object)
    {
        ComPtr<IMapObject> result;
        EXPECT_EQ(object.queryProxyInterface(__uuidof(IMapObject), result.putVoid()), S_OK);
        return result;
    }
};

TEST_F(MapObjectProxy, TheMapAnswersUnderItsOwnInterfaceAndTheReportObjects)
{
    ASSERT_NE(map, nullptr);
    ZTObjectKind kind{};
    ASSERT_EQ(map->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztMapObject);

    const ComPtr<IReportObject> object = queryInterface<IReportObject>(map.get());
    ASSERT_NE(object, nullptr);
    // COM identity can be compared only through IUnknown: two interfaces of one object may have
    // different addresses, but both must give the same IUnknown pointer.
    EXPECT_EQ(queryInterface<IUnknown>(object.get()).get(), queryInterface<IUnknown>(map.get()).get());
    const ComPtr<ISupportErrorInfo> errors = queryInterface<ISupportErrorInfo>(map.get());
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IMapObject)), S_OK);
    // Asked through the map, only IMapObject is reported as giving error information; the general
    // interface gets S_FALSE although the object also answers to it.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IReportObject)), S_FALSE);
    EXPECT_EQ(*placed.kind().classId, __uuidof(MapObject));
}

TEST_F(MapObjectProxy, EachMemberHasItsDispatchIdAndPlace)
{
    struct Row
    {
        const wchar_t* name;
        DISPID id;
        INVOKEKIND kind;
        int index; ///< after IDispatch's own seven methods
    };
    // A sample of 16 of the 40 members. The getter and the putter of a property share a dispatch
    // id, so the call kind tells them apart: ConditionFormula is 760 twice, at places 32 and 33.
    constexpr Row rows[] = {
        {L"Name", -800, INVOKE_PROPERTYGET, 0},
        {L"Name", -800, INVOKE_PROPERTYPUT, 1},
        {L"Kind", 101, INVOKE_PROPERTYGET, 2},
        {L"Left", 102, INVOKE_PROPERTYPUT, 4},
        {L"Height", 105, INVOKE_PROPERTYPUT, 10},
        {L"BottomLineStyle", 109, INVOKE_PROPERTYGET, 17},
        {L"HasDropShadow", 111, INVOKE_PROPERTYGET, 19},
        {L"BorderColor", 113, INVOKE_PROPERTYPUT, 24},
        {L"Parent", 100, INVOKE_PROPERTYGET, 25},
        {L"Suppress", 114, INVOKE_PROPERTYGET, 26},
        {L"KeepTogether", 116, INVOKE_PROPERTYPUT, 31},
        {L"ConditionFormula", 760, INVOKE_PROPERTYGET, 32},
        {L"ConditionFormula", 760, INVOKE_PROPERTYPUT, 33},
        {L"CssClass", 549, INVOKE_PROPERTYGET, 34},
        {L"HyperlinkType", 901, INVOKE_PROPERTYPUT, 37},
        {L"HyperlinkText", 902, INVOKE_PROPERTYPUT, 39},
    };
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(map->GetTypeInfo(0, 0, info.put()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    // The count is copied first because the attributes must not be read after ReleaseTypeAttr.
    const UINT functions = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    std::vector<std::tuple<DISPID, INVOKEKIND, int>> members;
    for (UINT each = 0; each < functions; ++each) {
        FUNCDESC* function = nullptr;
        ASSERT_EQ(info->GetFuncDesc(each, &function), S_OK);
        // Ids from 0x60000000 to 0x6002FFFF belong to the methods inherited from IUnknown and
        // IDispatch. The offset oVft is in bytes, so dividing by the pointer size gives the slot
        // and subtracting 7 the place: with 8-byte pointers, offset 320 is slot 40, place 33.
        if (function->memid < 0x60000000 || function->memid > 0x6002FFFF)
            members.emplace_back(function->memid, function->invkind,
                                 static_cast<int>(function->oVft / static_cast<SHORT>(sizeof(void*))) - 7);
        info->ReleaseFuncDesc(function);
    }
    // The total catches a member added or removed anywhere, even one that the table does not list.
    // Forty members fill places 0 to 39.
    EXPECT_EQ(members.size(), 40u);
    for (const Row& row : rows)
        EXPECT_THAT(members, testing::Contains(std::make_tuple(row.id, row.kind, row.index))) << row.name;
    // A map has no tight border of its own; the report object's interface still has it.
    BSTR tight = SysAllocString(L"EnableTightHorizontal");
    DISPID id = 0;
    EXPECT_EQ(map->GetIDsOfNames(IID_NULL, &tight, 1, 0, &id), DISP_E_UNKNOWNNAME);
    SysFreeString(tight);
}

TEST_F(MapObjectProxy, TheMapTakesTheFormulasOfItsBorderAndFormat)
{
    // The border's and the object format's, by number or by name in any case.
    for (const Variant& type : {Variant(44), Variant(60), Variant(L"sUPPRESS"), Variant(61), Variant(64)}) {
        EXPECT_EQ(map->put_ConditionFormula(type, Bstr(L"1 = 1").get()), S_OK) << V_VT(&type);
        Bstr text;
        ASSERT_EQ(map->get_ConditionFormula(type, text.put()), S_OK);
        EXPECT_EQ(std::wstring(text.get()), L"1 = 1");
    }
    // A text formula too, where the option takes one.
    ASSERT_EQ(map->put_ConditionFormula(Variant(L"CssClass"), Bstr(L"\"regions\"").get()), S_OK);
    // Written by name and read back by number, so both must lead to the same option.
    Bstr css;
    ASSERT_EQ(map->get_ConditionFormula(Variant(68), css.put()), S_OK);
    EXPECT_EQ(std::wstring(css.get()), L"\"regions\"");
    // Numbers that a map does not take are refused alike on reading and on writing.
    for (const std::int32_t refused : {48, 66, 39, 69, 0}) {
        Bstr text;
        EXPECT_EQ(map->get_ConditionFormula(Variant(refused), text.put()), E_INVALIDARG) << refused;
        EXPECT_EQ(map->put_ConditionFormula(Variant(refused), Bstr(L"1 = 1").get()), E_INVALIDARG) << refused;
    }
    Bstr text;
    // A fraction is neither an option number nor a name, so its type is refused. An unknown name
    // has an accepted type but a bad value, hence the different code.
    EXPECT_EQ(map->get_ConditionFormula(Variant(2.5), text.put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(map->get_ConditionFormula(Variant(L"NoSuchOption"), text.put()), E_INVALIDARG);

    // A formula that does not compile is refused and leaves the option without one.
    const HRESULT broken = map->put_ConditionFormula(Variant(62), Bstr(L"1 = ").get());
    EXPECT_TRUE(FAILED(broken));
    Bstr close;
    // Reading an option that has no formula succeeds and gives an empty text.
    ASSERT_EQ(map->get_ConditionFormula(Variant(62), close.put()), S_OK);
    EXPECT_EQ(std::wstring(close.get()), L"");
}

TEST_F(MapObjectProxy, CommonMembersChangeTheMapAndLastThroughSaving)
{
    ASSERT_EQ(map->put_Name(Bstr(L"SalesMap").get()), S_OK);
    ASSERT_EQ(map->put_Left(720), S_OK);
    ASSERT_EQ(map->put_Width(4320), S_OK);
    ASSERT_EQ(map->put_HasDropShadow(VARIANT_TRUE), S_OK);
    ASSERT_EQ(map->put_CssClass(Bstr(L"regions").get()), S_OK);
    LONG left = 0;
    ASSERT_EQ(map->get_Left(&left), S_OK);
    EXPECT_EQ(left, 720);
    ComPtr<ISection> parent;
    ASSERT_EQ(map->get_Parent(parent.put()), S_OK);
    EXPECT_NE(parent, nullptr);

    // Saving and reading builds a second document, so the checks below must find the map in that
    // copy instead of using placed.
    const auto reopened = report.roundTrip();
    const RDSection& copy = reopened->section(AreaPairKind::report);
    const RDMapObject* read = nullptr;
    for (std::size_t index = 0; index < copy.getObjectCount(); ++index) {
        if (const auto* each = dynamic_cast<const RDMapObject*>(copy.getObjectAt(index)))
            read = each;
    }
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getName(), L"SalesMap");
    EXPECT_EQ(read->getRect().left, 720);
    EXPECT_EQ(read->getRect().width(), 4320);
    EXPECT_TRUE(read->getAdornment().dropShadow);
}

TEST_F(MapObjectProxy, AMapThatIsGoneAnswersEveryMemberWithAMissingPointer)
{
    // From here on placed must not be used. The proxy in map lives on through its own reference
    // and has to notice that its object has gone.
    header.deleteObject(placed);
    ZTObjectKind kind = ztMapObject;
    EXPECT_EQ(map->get_Kind(&kind), E_POINTER);
    LONG left = 0;
    EXPECT_EQ(map->get_Left(&left), E_POINTER);
    EXPECT_EQ(map->put_Top(10), E_POINTER);
    Bstr text;
    // Option 60 is accepted on a living map, so E_POINTER here comes from the missing object and
    // not from a refused option.
    EXPECT_EQ(map->get_ConditionFormula(Variant(60), text.put()), E_POINTER);
    EXPECT_EQ(map->put_ConditionFormula(Variant(60), Bstr(L"1 = 1").get()), E_POINTER);
}

} // namespace
} // namespace zentyr::test
