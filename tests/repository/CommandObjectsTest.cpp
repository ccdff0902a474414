// The repository's command objects, made through their registered classes: each keeps what it is given, and a
// collection refuses what it cannot hold.
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/RepositoryCommands.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

constexpr DWORD anyContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

template <class Interface>
ComPtr<Interface> made(const CLSID& classId)
{
    ComPtr<Interface> object;
    EXPECT_EQ(object.createInstance(classId, anyContext), S_OK);
    return object;
}

std::wstring textOf(IRepositoryCommand& command, HRESULT (STDMETHODCALLTYPE IRepositoryCommand::*get)(BSTR*))
{
    Bstr value;
    EXPECT_EQ((command.*get)(value.put()), S_OK);
    return value.str();
}

TEST(RepositoryCommandObjects, ACommandKeepsItsTextSourceNamesAndParameters)
{
    const auto command = made<IRepositoryCommand>(RepositoryClass::command);
    ASSERT_TRUE(command);
    ComPtr<IUnknown> source;
    EXPECT_EQ(command->get_Source(source.put()), S_OK);
    EXPECT_FALSE(source);

    const struct
    {
        HRESULT (STDMETHODCALLTYPE IRepositoryCommand::*put)(BSTR);
        HRESULT (STDMETHODCALLTYPE IRepositoryCommand::*get)(BSTR*);
        const wchar_t* value;
    } texts[] = {
        {&IRepositoryCommand::put_CommandText, &IRepositoryCommand::get_CommandText, L"SELECT \"a\"\nFROM t"},
        {&IRepositoryCommand::put_Name, &IRepositoryCommand::get_Name, L"Orders by region"},
        {&IRepositoryCommand::put_Author, &IRepositoryCommand::get_Author, L"Ann"},
        {&IRepositoryCommand::put_Description, &IRepositoryCommand::get_Description, L"Each region's orders"},
    };
    for (const auto& each : texts)
        EXPECT_EQ(((*command).*each.put)(Bstr(each.value).get()), S_OK);
    for (const auto& each : texts)
        EXPECT_EQ(textOf(*command, each.get), each.value);

    const auto info = made<IRepositoryConnectionInfo>(RepositoryClass::connectionInfo);
    ASSERT_EQ(command->put_Source(info.get()), S_OK);
    ASSERT_EQ(command->get_Source(source.put()), S_OK);
    EXPECT_EQ(source.as<IRepositoryConnectionInfo>().get(), info.get());

    // The command's own collection, the same each time it is asked.
    ComPtr<IRepositoryCommandParameters> parameters;
    ComPtr<IRepositoryCommandParameters> again;
    ASSERT_EQ(command->get_Parameters(parameters.put()), S_OK);
    ASSERT_EQ(command->get_Parameters(again.put()), S_OK);
    EXPECT_EQ(parameters.get(), again.get());
    EXPECT_EQ(
        parameters->Add(Bstr(L"Region").get(), 11, Bstr(L"Which region?").get(), Variant(L"North"), VARIANT_FALSE),
        S_OK);
    EXPECT_EQ(parameters->Add(Bstr(L"Year").get(), 3, Bstr(L"").get(), Variant(), VARIANT_TRUE), S_OK);
    // A name that it has already, whatever the case, or none.
    EXPECT_EQ(parameters->Add(Bstr(L"REGION").get(), 11, Bstr(L"").get(), Variant(), VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(parameters->Add(Bstr(L"").get(), 11, Bstr(L"").get(), Variant(), VARIANT_TRUE), E_INVALIDARG);
    LONG count = 0;
    ASSERT_EQ(again->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);

    Bstr name;
    Bstr prompt;
    LONG type = 0;
    Variant value;
    VARIANT_BOOL allowsNull = VARIANT_TRUE;
    ASSERT_EQ(again->GetItem(0, name.put(), &type, prompt.put(), &value, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Region");
    EXPECT_EQ(type, 11);
    EXPECT_EQ(prompt.str(), L"Which region?");
    ASSERT_EQ(value.type(), VT_BSTR);
    EXPECT_EQ(bstrView(value.bstrVal), L"North");
    EXPECT_EQ(allowsNull, VARIANT_FALSE);
    value = Variant();
    ASSERT_EQ(again->GetItem(1, name.put(), &type, prompt.put(), &value, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Year");
    EXPECT_EQ(value.type(), VT_EMPTY);
    EXPECT_EQ(allowsNull, VARIANT_TRUE);
    for (const LONG outside : {-1, 2})
        EXPECT_EQ(again->GetItem(outside, name.put(), &type, prompt.put(), &value, &allowsNull), E_INVALIDARG);
}

TEST(RepositoryCommandObjects, AConnectionDescriptionKeepsOnePropertyOfEachName)
{
    const auto info = made<IRepositoryConnectionInfo>(RepositoryClass::connectionInfo);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->put_DatabaseDll(Bstr(L"ztdb_sqlite.dll").get()), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Data File").get(), Variant(L"C:\\a.db")), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Cache Size").get(), Variant(20L)), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"DATA FILE").get(), Variant(L"C:\\b.db")), S_OK);
    EXPECT_EQ(info->SetProperty(Bstr(L"").get(), Variant(1L)), E_INVALIDARG);

    Bstr dll;
    ASSERT_EQ(info->get_DatabaseDll(dll.put()), S_OK);
    EXPECT_EQ(dll.str(), L"ztdb_sqlite.dll");
    LONG count = 0;
    ASSERT_EQ(info->get_PropertyCount(&count), S_OK);
    ASSERT_EQ(count, 2);
    Bstr name;
    Variant value;
    ASSERT_EQ(info->GetProperty(0, name.put(), &value), S_OK);
    EXPECT_EQ(name.str(), L"Data File");
    ASSERT_EQ(value.type(), VT_BSTR);
    EXPECT_EQ(bstrView(value.bstrVal), L"C:\\b.db");
    value = Variant();
    ASSERT_EQ(info->GetProperty(1, name.put(), &value), S_OK);
    EXPECT_EQ(name.str(), L"Cache Size");
    EXPECT_EQ(value.type(), VT_I4);
    EXPECT_EQ(info->GetProperty(2, name.put(), &value), E_INVALIDARG);
}

} // namespace
} // namespace zentyr::test
