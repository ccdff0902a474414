// The designer's interfaces as the type library describes them to a designer host: hidden, called through their
// tables of functions in the order of their members' ids, and listed by the Report class.

#include "framework/ComPtr.h"
#include "framework/TypeLibrary.h"
#include "interfaces/DesignerGraphObject.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/ZentyrReports.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zentyr {
namespace {

// Reads type information through ITypeInfo and ITypeLib and compares it with the layout that
// callers of the interfaces rely on. Two tests go through describe, which copies kind, flags and
// functions into plain values, so the blocks lent by the type information are given back before
// the comparison starts. The tests of the class and of the enumerations walk the type information
// themselves, because they need listed interfaces and constants rather than functions. The tests
// share no state beyond the constants for the first member id and the slot size.
struct Described
{
    TYPEKIND kind{};
    WORD flags = 0;
    /// Each function's name, by its member id, with its place in the table of functions.
    std::map<MEMBERID, std::pair<std::wstring, SHORT>> functions;
};

// GetTypeAttr and GetFuncDesc lend memory that belongs to the type information, so each is paired
// with its own Release call on the same object.
Described describe(ITypeInfo& type)
{
    Described described;
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(type.GetTypeAttr(&attributes), S_OK);
    described.kind = attributes->typekind;
    described.flags = attributes->wTypeFlags;
    // Copied out because the attributes may not be read after ReleaseTypeAttr.
    const UINT count = attributes->cFuncs;
    type.ReleaseTypeAttr(attributes);
    for (UINT index = 0; index < count; ++index) {
        FUNCDESC* function = nullptr;
        EXPECT_EQ(type.GetFuncDesc(index, &function), S_OK);
        BSTR name = nullptr;
        UINT names = 0;
        // GetNames gives the function's own name first and its parameters after it; room for one
        // string leaves the parameters out. The string belongs to the caller, who frees it below.
        type.GetNames(function->memid, &name, 1, &names);
        // Two functions with the same member id would share one entry, so the size of the map
        // counts ids, not functions.
        described.functions[function->memid] = {name ? name : L"", function->oVft};
        SysFreeString(name);
        type.ReleaseFuncDesc(function);
    }
    return described;
}

// The tests count members from this id: member 49, for example, is 0x60010031.
constexpr MEMBERID firstMember = 0x60010000;
// Places in the table are byte offsets, so a slot is as wide as a pointer and the expectations
// follow the bitness of the build.
constexpr SHORT slot = sizeof(void*);
// QueryInterface, AddRef and Release come first.
constexpr SHORT firstSlot = 3 * slot;

TEST(DesignerTypeLibrary, TheReportsDesignerInterfaceIsHiddenAndKeepsItsTableOfFunctions)
{
    const ComPtr<ITypeInfo> type = findTypeInfo(__uuidof(IDReport));
    ASSERT_TRUE(type);
    const Described report = describe(*type);
    EXPECT_EQ(report.kind, TKIND_INTERFACE);
    EXPECT_NE(report.flags & TYPEFLAG_FHIDDEN, 0);
    EXPECT_NE(report.flags & TYPEFLAG_FOLEAUTOMATION, 0);
    EXPECT_EQ(report.flags & TYPEFLAG_FDISPATCHABLE, 0) << "not a dispatch interface";
    // Members 0 to 99 but 77, one after another in the table.
    ASSERT_EQ(report.functions.size(), 99U);
    // Moves on only for members that exist, so the id left out leaves no hole in the table. Member
    // 76 is in slot 79 and member 78 in slot 80, counted from 0; member 99 is in slot 101, at byte
    // 808 with pointers of 8 bytes.
    SHORT expected = firstSlot;
    for (MEMBERID member = firstMember; member <= firstMember + 99; ++member) {
        if (member == firstMember + 77) {
            EXPECT_FALSE(report.functions.contains(member));
            continue;
        }
        // Asserted first, since at() throws for an id that is not in the map.
        ASSERT_TRUE(report.functions.contains(member)) << std::hex << member;
        EXPECT_EQ(report.functions.at(member).second, expected) << std::hex << member;
        expected += slot;
    }
    // Names are checked at both ends, in the middle and on either side of the missing id, where a
    // shift by one member would show.
    const std::map<MEMBERID, std::wstring> named = {{firstMember, L"getFieldDefaultSize"},
                                                    {firstMember + 49, L"startChangingReportObjects"},
                                                    {firstMember + 76, L"SaveAs"},
                                                    {firstMember + 78, L"canUndoEx"},
                                                    {firstMember + 99, L"PrinterSetupEx"}};
    for (const auto& [member, name] : named)
        EXPECT_EQ(report.functions.at(member).first, name);
}

TEST(DesignerTypeLibrary, TheChartsDesignerInterfaceIsHiddenAndNotExtensible)
{
    const ComPtr<ITypeInfo> type = findTypeInfo(__uuidof(IDGraphObject));
    ASSERT_TRUE(type);
    const Described chart = describe(*type);
    EXPECT_EQ(chart.kind, TKIND_INTERFACE);
    EXPECT_NE(chart.flags & TYPEFLAG_FHIDDEN, 0);
    EXPECT_NE(chart.flags & TYPEFLAG_FNONEXTENSIBLE, 0);
    const wchar_t* names[] = {L"changeAmigoChartType",         L"changeAmigoChartOptions", L"changeAmigoChartGrid",
                              L"changeAmigoChartViewingAngle", L"changeAmigoChartTitle",   L"is3DChart"};
    ASSERT_EQ(chart.functions.size(), std::size(names));
    // There is no gap here: the sixth function is at byte 24 + 5 * 8 = 64 with pointers of 8
    // bytes.
    for (int index = 0; index < static_cast<int>(std::size(names)); ++index) {
        const auto& [name, place] = chart.functions.at(firstMember + index);
        EXPECT_EQ(name, names[index]);
        EXPECT_EQ(place, firstSlot + index * slot);
    }
}

TEST(DesignerTypeLibrary, TheReportClassListsTheDesignerInterfaceBetweenItsOwnAndItsEvents)
{
    const ComPtr<ITypeInfo> type = findTypeInfo(CLSID_Report);
    ASSERT_TRUE(type);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    const UINT count = attributes->cImplTypes;
    type->ReleaseTypeAttr(attributes);
    // Also keeps the index of the loop below within the three expected rows.
    ASSERT_EQ(count, 3U);
    struct Listed
    {
        GUID id;
        INT flags;
    };
    // A class may have one default interface that it implements and one default source of events,
    // so two rows carry the default flag and the source flag tells them apart.
    const Listed expected[] = {{__uuidof(IReport), IMPLTYPEFLAG_FDEFAULT},
                               {__uuidof(IDReport), 0},
                               {DIID_IReportEvent, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT index = 0; index < count; ++index) {
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> listed;
        ASSERT_EQ(type->GetRefTypeOfImplType(index, &reference), S_OK);
        // The reference is a handle that has meaning only to the type information that gave it, so
        // the same object has to resolve it.
        ASSERT_EQ(type->GetRefTypeInfo(reference, listed.put()), S_OK);
        TYPEATTR* listedAttributes = nullptr;
        ASSERT_EQ(listed->GetTypeAttr(&listedAttributes), S_OK);
        EXPECT_EQ(listedAttributes->guid, expected[index].id) << index;
        listed->ReleaseTypeAttr(listedAttributes);
        INT flags = -1;
        ASSERT_EQ(type->GetImplTypeFlags(index, &flags), S_OK);
        EXPECT_EQ(flags, expected[index].flags) << index;
    }
}

TEST(DesignerTypeLibrary, TheEnumerationsOfTheDesignerInterfaceHaveTheirValues)
{
    ComPtr<ITypeLib> library;
    ASSERT_EQ(loadModuleTypeLibrary(library), S_OK);
    const std::map<std::wstring, std::map<std::wstring, LONG>> expected = {
        {L"ZTChangeObjectType", {{L"ztMoveReportObject", 0}, {L"ztResizeReportObject", 1}}},
        {L"ZTChangeFontStyle", {{L"ztFontStyleBold", 0}, {L"ztFontStyleItalic", 1}, {L"ztFontStyleUnderline", 2}}},
    };
    for (const auto& [enumeration, values] : expected) {
        ComPtr<ITypeInfo> type;
        MEMBERID member = 0;
        // Goes in as the most matches wanted and comes back as the number found, so an unknown
        // name shows as 0 below.
        USHORT found = 1;
        // FindName takes a writable buffer, and the map's key is const.
        std::wstring name = enumeration;
        ASSERT_EQ(library->FindName(name.data(), 0, type.put(), &member, &found), S_OK);
        ASSERT_EQ(found, 1);
        ComPtr<ITypeInfo> described = type;
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(described->GetTypeAttr(&attributes), S_OK);
        // An enumeration declared through a typedef can be stored as an alias, which has no values
        // of its own. The reference is read before the alias's attributes are released, and the
        // enumeration's attributes then take their place for the loop below.
        if (attributes->typekind == TKIND_ALIAS) {
            ASSERT_EQ(attributes->tdescAlias.vt, VT_USERDEFINED);
            const HREFTYPE reference = attributes->tdescAlias.hreftype;
            described->ReleaseTypeAttr(attributes);
            ComPtr<ITypeInfo> aliased;
            ASSERT_EQ(described->GetRefTypeInfo(reference, aliased.put()), S_OK);
            described = aliased;
            ASSERT_EQ(described->GetTypeAttr(&attributes), S_OK);
        }
        EXPECT_EQ(attributes->typekind, TKIND_ENUM) << std::wstring(enumeration);
        std::map<std::wstring, LONG> read;
        for (UINT index = 0; index < attributes->cVars; ++index) {
            VARDESC* variable = nullptr;
            ASSERT_EQ(described->GetVarDesc(index, &variable), S_OK);
            BSTR valueName = nullptr;
            UINT names = 0;
            described->GetNames(variable->memid, &valueName, 1, &names);
            // A constant's value lies in a VARIANT inside the description, so it is copied before
            // ReleaseVarDesc.
            read[valueName ? valueName : L""] = variable->lpvarValue->lVal;
            SysFreeString(valueName);
            described->ReleaseVarDesc(variable);
        }
        described->ReleaseTypeAttr(attributes);
        // Comparing whole maps makes an added value fail as well as a missing or changed one.
        EXPECT_EQ(read, values);
    }
}

} // namespace
} // namespace zentyr
