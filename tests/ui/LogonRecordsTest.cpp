// Reading the records through which a driver describes its logon sheet, and the labels of the sheet's controls.

#include "tests/ui/LogonRecordMaking.h"
#include "ui/logon-dialogs/LogonRecords.h"

#include <gmock/gmock.h>

#include <optional>

namespace zentyr::ui {
namespace {

using test::make;
using test::Record;
using test::textList;
using test::unsignedValue;

std::wstring nameOf(const ComPtr<IQEProperty>& record)
{
    return record ? record->name() : L"(none)";
}

TEST(LogonRecords, InfoIsFoundInTheBagAndWithDeepInTheBagsBelowItDepthFirst)
{
    const ComPtr<IQEProperty> page = make(
        {.name = L"Connection",
         .info = {{.name = L"PropInfo_Tab", .type = QEValueType::boolean, .value = Variant(true)},
                  {.name = L"First",
                   .info = {{.name = L"Inner", .info = {{.name = L"PropInfo_TabProperties", .value = Variant(L"a")}}}}},
                  {.name = L"Second", .info = {{.name = L"PropInfo_TabProperties", .value = Variant(L"b")}}}}});
    ComPtr<IQEProperty> found;
    EXPECT_HRESULT_SUCCEEDED(findPropertyInfo(page.get(), LogonInfo::tab, found, false));
    EXPECT_EQ(nameOf(found), L"PropInfo_Tab");
    EXPECT_EQ(findPropertyInfo(page.get(), LogonInfo::tabProperties, found, false), DISP_E_BADINDEX);
    EXPECT_EQ(found.get(), nullptr);

    ASSERT_HRESULT_SUCCEEDED(findPropertyInfo(page.get(), LogonInfo::tabProperties, found, true));
    std::wstring text;
    ASSERT_HRESULT_SUCCEEDED(getTextValue(found.get(), text));
    EXPECT_EQ(text, L"a"); // the first item's nested bag comes before the second item's
    EXPECT_EQ(findPropertyInfo(page.get(), L"PropInfo_Nowhere", found, true), DISP_E_BADINDEX);
    EXPECT_EQ(findPropertyInfo(nullptr, LogonInfo::tab, found, true), E_INVALIDARG);
}

TEST(LogonRecords, TypedReadersInsistOnTheValueTypeAndTheVariant)
{
    const auto boolean = make({.name = L"b", .type = QEValueType::boolean, .value = Variant(true)});
    const auto boolAsText = make({.name = L"b", .type = QEValueType::boolean, .value = Variant(L"TRUE")});
    const auto number = make({.name = L"n", .type = QEValueType::uint32, .value = unsignedValue(7)});
    const auto signedNumber = make({.name = L"n", .type = QEValueType::uint32, .value = Variant(7)});
    const auto numberTyped = make({.name = L"n", .type = QEValueType::int32, .value = unsignedValue(7)});

    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(getBoolValue(boolean.get(), flag));
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(getBoolValue(boolAsText.get(), flag), E_INVALIDARG);
    EXPECT_EQ(getBoolValue(number.get(), flag), E_INVALIDARG);
    EXPECT_EQ(getBoolValue(nullptr, flag), E_INVALIDARG);

    std::uint32_t value = 0;
    EXPECT_HRESULT_SUCCEEDED(getLongValue(number.get(), value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(getLongValue(signedNumber.get(), value), E_INVALIDARG);
    EXPECT_EQ(getLongValue(numberTyped.get(), value), E_INVALIDARG);

    std::wstring text;
    EXPECT_HRESULT_SUCCEEDED(getTextValue(number.get(), text));
    EXPECT_EQ(text, L"7");

    EXPECT_HRESULT_SUCCEEDED(setBoolValue(boolean.get(), VARIANT_FALSE));
    EXPECT_HRESULT_SUCCEEDED(getBoolValue(boolean.get(), flag));
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(setBoolValue(number.get(), VARIANT_TRUE), E_INVALIDARG);
    EXPECT_HRESULT_SUCCEEDED(setTextValue(number.get(), L"server;x"));
    EXPECT_HRESULT_SUCCEEDED(getTextValue(number.get(), text));
    EXPECT_EQ(text, L"server;x");
}

TEST(LogonRecords, AListKeepsItsTextsInOrderAndSkipsOtherElements)
{
    const auto list = make(
        {.name = L"l", .type = QEValueType::string, .value = textList({Variant(L"b"), Variant(3), Variant(L"a")})});
    std::vector<std::wstring> texts{L"kept"};
    ASSERT_HRESULT_SUCCEEDED(getTextListValue(list.get(), texts));
    EXPECT_THAT(texts, testing::ElementsAre(L"kept", L"b", L"a"));

    const auto notAList = make({.name = L"l", .type = QEValueType::string, .value = Variant(L"b")});
    const auto wrongType = make({.name = L"l", .type = QEValueType::uint32, .value = textList({Variant(L"b")})});
    EXPECT_EQ(getTextListValue(notAList.get(), texts), E_INVALIDARG);
    EXPECT_EQ(getTextListValue(wrongType.get(), texts), E_INVALIDARG);
}

TEST(LogonRecords, APasswordIsNeverReadBack)
{
    const auto password = make({.name = L"Password", .value = Variant(L"s3cret"), .flags = LogonFlag::password});
    std::wstring text = L"before";
    EXPECT_HRESULT_FAILED(getTextValue(password.get(), text));
    EXPECT_EQ(text, L"before");
}

TEST(LogonRecords, TheControlKindDefaultsByValueType)
{
    const auto kind = [](QEValueType type, std::optional<std::uint32_t> code) {
        Record record{.name = L"r", .type = type};
        if (code)
            record.info.push_back(
                {.name = L"PropInfo_UiControlType", .type = QEValueType::uint32, .value = unsignedValue(*code)});
        return getUiControlType(make(record).get());
    };
    EXPECT_EQ(kind(QEValueType::boolean, std::nullopt), LogonControlKind::checkBox);
    EXPECT_EQ(kind(QEValueType::string, std::nullopt), LogonControlKind::edit);
    EXPECT_EQ(kind(QEValueType::boolean, 0), LogonControlKind::checkBox);
    EXPECT_EQ(kind(QEValueType::boolean, 12), LogonControlKind::radioButton);
    EXPECT_EQ(kind(QEValueType::string, 9), LogonControlKind::folderBrowse);
}

TEST(LogonRecords, LabelsTakeFreeMnemonicsAndEndInAColon)
{
    std::set<wchar_t> used{L'N', L'B', L'F'}; // the sheet's own buttons: &Next, &Back, &Finish
    const auto label = [&](std::wstring name, std::wstring caption) {
        return makeLogonLabel(make({.name = std::move(name), .caption = std::move(caption)}).get(), used);
    };
    EXPECT_EQ(label(L"Server", L""), L"&Server:");
    EXPECT_EQ(label(L"UserId", L"Server type"), L"S&erver type:");
    EXPECT_EQ(label(L"Database", L"ba"), L"b&a:");
    EXPECT_EQ(label(L"Port", L"B-a!"), L"B-a!(&P):"); // no free character of its own: the name's
    used.insert({L'O', L'R', L'T'});
    EXPECT_EQ(label(L"Port", L"sea"), L"sea:");                  // neither the caption nor the name has one left
    EXPECT_EQ(label(L"\u00e9j\u00e0", L""), L"\u00e9&j\u00e0:"); // only the 7-bit range
    EXPECT_EQ(label(L"", L""), L"");
}

} // namespace
} // namespace zentyr::ui
