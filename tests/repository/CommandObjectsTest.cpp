// The repository's command objects, made through their registered classes: each keeps what it is given, and a
// collection refuses what it cannot hold.
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/RepositoryCommands.h"
#include "interfaces/RepositorySession.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Either kind of registration will do, a server loaded into the process or one that runs beside
// it.
constexpr DWORD anyContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

// Creates an object by its class id alone, so the class has to be registered before the tests run.
// EXPECT is used because an ASSERT cannot stand in a function that returns a value; the tests
// therefore check the pointer they get themselves.
template <class Interface>
ComPtr<Interface> made(const CLSID& classId)
{
    ComPtr<Interface> object;
    EXPECT_EQ(object.createInstance(classId, anyContext), S_OK);
    return object;
}

// Reads one text property through whichever getter it is given. The calling convention is part of
// the member pointer's type and has to match the interface's declaration.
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
    // A new command has no source, and asking for it succeeds with a null pointer instead of
    // failing.
    ComPtr<IUnknown> source;
    EXPECT_EQ(command->get_Source(source.put()), S_OK);
    EXPECT_FALSE(source);

    // Pairs each setter with its getter, so that a further text property needs only one more row.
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
    // All four are written before the first is read back; a setter that wrote into another
    // property's place would be caught, which a write and read in turn could miss.
    for (const auto& each : texts)
        EXPECT_EQ(((*command).*each.put)(Bstr(each.value).get()), S_OK);
    for (const auto& each : texts)
        EXPECT_EQ(textOf(*command, each.get), each.value);

    const auto info = made<IRepositoryConnectionInfo>(RepositoryClass::connectionInfo);
    ASSERT_EQ(command->put_Source(info.get()), S_OK);
    ASSERT_EQ(command->get_Source(source.put()), S_OK);
    // The source comes back as a plain IUnknown and is asked for its interface again; the equal
    // pointers show that the command holds the object itself and not a copy of it.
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
    // An empty prompt is accepted, unlike an empty name, and an empty Variant stands for a
    // parameter without a default.
    EXPECT_EQ(parameters->Add(Bstr(L"Year").get(), 3, Bstr(L"").get(), Variant(), VARIANT_TRUE), S_OK);
    // A name that it has already, whatever the case, or none.
    EXPECT_EQ(parameters->Add(Bstr(L"REGION").get(), 11, Bstr(L"").get(), Variant(), VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(parameters->Add(Bstr(L"").get(), 11, Bstr(L"").get(), Variant(), VARIANT_TRUE), E_INVALIDARG);
    LONG count = 0;
    // Counted through the second pointer: two of the four calls to Add were refused, and they left
    // nothing behind.
    ASSERT_EQ(again->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);

    Bstr name;
    Bstr prompt;
    LONG type = 0;
    Variant value;
    // Starts as the opposite of what Region was added with, so a GetItem that left it unwritten
    // would fail the check below.
    VARIANT_BOOL allowsNull = VARIANT_TRUE;
    ASSERT_EQ(again->GetItem(0, name.put(), &type, prompt.put(), &value, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Region");
    EXPECT_EQ(type, 11);
    EXPECT_EQ(prompt.str(), L"Which region?");
    ASSERT_EQ(value.type(), VT_BSTR);
    EXPECT_EQ(bstrView(value.bstrVal), L"North");
    EXPECT_EQ(allowsNull, VARIANT_FALSE);
    // Gives up the string North first, since by COM's convention an out VARIANT is overwritten
    // without being cleared.
    value = Variant();
    ASSERT_EQ(again->GetItem(1, name.put(), &type, prompt.put(), &value, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Year");
    EXPECT_EQ(value.type(), VT_EMPTY);
    EXPECT_EQ(allowsNull, VARIANT_TRUE);
    // Indexes start at 0, so with two parameters -1 and 2 are the nearest ones outside on either
    // side.
    for (const LONG outside : {-1, 2})
        EXPECT_EQ(again->GetItem(outside, name.put(), &type, prompt.put(), &value, &allowsNull), E_INVALIDARG);
}

// Setting a property looks its name up without regard to case: a known name gets the new value, a
// new one is appended, and an empty one is refused.
TEST(RepositoryCommandObjects, AConnectionDescriptionKeepsOnePropertyOfEachName)
{
    const auto info = made<IRepositoryConnectionInfo>(RepositoryClass::connectionInfo);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->put_DatabaseDll(Bstr(L"ztdb_sqlite.dll").get()), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Data File").get(), Variant(L"C:\\a.db")), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Cache Size").get(), Variant(20L)), S_OK);
    // The third call meets the first one's name in capitals. It replaces a.db with b.db, so the
    // count stays 2, and the property keeps both its place at index 0 and its first spelling, Data
    // File.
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
    // In memory a number stays a number; only the way through a command's content turns it into
    // text.
    EXPECT_EQ(value.type(), VT_I4);
    // The count itself is the first index past the end.
    EXPECT_EQ(info->GetProperty(2, name.put(), &value), E_INVALIDARG);
}

// What the repository keeps of a command reads back as the same command: texts with quotes and line breaks, the
// connection's driver and properties, and parameters with and without a default. A content that the grammar does not
// give is refused whole, and the command keeps what it had.
TEST(RepositoryCommandObjects, ACommandsContentReadsBackAsTheSameCommandAndAMalformedOneIsRefused)
{
    const auto command = made<IRepositoryCommand>(RepositoryClass::command);
    ASSERT_TRUE(command);
    // Quotes, a line break and braces within one text, so that the content has to keep them apart
    // from its own quotes and line ends.
    const wchar_t* const text = L"SELECT \"a\" FROM t\r\nWHERE r = {?Region}";
    ASSERT_EQ(command->put_CommandText(Bstr(text).get()), S_OK);
    ASSERT_EQ(command->put_Author(Bstr(L"Ann \"A\"").get()), S_OK);
    ASSERT_EQ(command->put_Description(Bstr(L"two\nlines").get()), S_OK);
    const auto info = made<IRepositoryConnectionInfo>(RepositoryClass::connectionInfo);
    ASSERT_EQ(info->put_DatabaseDll(Bstr(L"ztdb_sqlite.dll").get()), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Data File").get(), Variant(L"C:\\data\\sales db")), S_OK);
    ASSERT_EQ(info->SetProperty(Bstr(L"Cache Size").get(), Variant(20)), S_OK);
    ASSERT_EQ(command->put_Source(info.get()), S_OK);
    ComPtr<IRepositoryCommandParameters> parameters;
    ASSERT_EQ(command->get_Parameters(parameters.put()), S_OK);
    // One parameter with a default that allows null and one with neither, so that both forms pass
    // through the content.
    ASSERT_EQ(parameters->Add(Bstr(L"Region").get(), 11, Bstr(L"Which?").get(), Variant(L"North"), VARIANT_TRUE), S_OK);
    ASSERT_EQ(parameters->Add(Bstr(L"Year").get(), 3, Bstr(L"").get(), Variant(), VARIANT_FALSE), S_OK);

    Bstr content;
    // The content belongs to a second interface of the same object, reached by a query on the
    // command.
    ASSERT_EQ(command.as<IRepositoryObject>()->get_Content(content.put()), S_OK);
    // A fresh object, so whatever it answers below can only have come from the content string.
    const auto again = made<IRepositoryCommand>(RepositoryClass::command);
    ASSERT_EQ(again.as<IRepositoryObject>()->put_Content(content.get()), S_OK);
    EXPECT_EQ(textOf(*again, &IRepositoryCommand::get_CommandText), text);
    EXPECT_EQ(textOf(*again, &IRepositoryCommand::get_Author), L"Ann \"A\"");
    EXPECT_EQ(textOf(*again, &IRepositoryCommand::get_Description), L"two\nlines");
    ComPtr<IUnknown> source;
    ASSERT_EQ(again->get_Source(source.put()), S_OK);
    // Reading the content made a connection description of its own for the new command, which is
    // checked by its values and not by its pointer.
    const ComPtr<IRepositoryConnectionInfo> readInfo = source.as<IRepositoryConnectionInfo>();
    ASSERT_TRUE(readInfo);
    Bstr driver;
    ASSERT_EQ(readInfo->get_DatabaseDll(driver.put()), S_OK);
    EXPECT_EQ(driver.str(), L"ztdb_sqlite.dll");
    LONG count = 0;
    ASSERT_EQ(readInfo->get_PropertyCount(&count), S_OK);
    ASSERT_EQ(count, 2);
    Bstr name;
    Variant value;
    ASSERT_EQ(readInfo->GetProperty(0, name.put(), &value), S_OK);
    EXPECT_EQ(name.str(), L"Data File");
    EXPECT_EQ(bstrView(value.bstrVal), L"C:\\data\\sales db");
    ASSERT_EQ(readInfo->GetProperty(1, name.put(), &value), S_OK);
    // The cache size went in as the number 20 and comes back as the text 20: the content keeps a
    // property's value but not its type.
    EXPECT_EQ(bstrView(value.bstrVal), L"20");
    ComPtr<IRepositoryCommandParameters> readParameters;
    ASSERT_EQ(again->get_Parameters(readParameters.put()), S_OK);
    ASSERT_EQ(readParameters->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);
    Bstr prompt;
    LONG type = 0;
    Variant defaultValue;
    // Starts false because Region is expected to answer true.
    VARIANT_BOOL allowsNull = VARIANT_FALSE;
    ASSERT_EQ(readParameters->GetItem(0, name.put(), &type, prompt.put(), &defaultValue, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Region");
    EXPECT_EQ(type, 11);
    EXPECT_EQ(prompt.str(), L"Which?");
    EXPECT_EQ(bstrView(defaultValue.bstrVal), L"North");
    EXPECT_EQ(allowsNull, VARIANT_TRUE);
    ASSERT_EQ(readParameters->GetItem(1, name.put(), &type, prompt.put(), &defaultValue, &allowsNull), S_OK);
    EXPECT_EQ(type, 3);
    // A missing default comes back as missing, not as an empty string.
    EXPECT_EQ(defaultValue.type(), VT_EMPTY);
    EXPECT_EQ(allowsNull, VARIANT_FALSE);

    // In order: a quote left open, two strings after text, an unknown word, a type that is not a
    // number, a null flag of 2, one parameter name twice in different case, and seven strings
    // after text.
    for (const wchar_t* malformed : {
             L"text \"never closed",
             L"text \"a\" \"b\"",
             L"colour \"red\"",
             L"parameter \"P\" eleven \"\" 1",
             L"parameter \"P\" 11 \"\" 2",
             L"parameter \"P\" 11 \"\" 1\nparameter \"p\" 11 \"\" 1",
             L"text \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\"",
         }) {
        // The same command takes every malformed content in turn, so each refusal has to leave it
        // fit for the next. The second one starts with a readable text "a", yet the command must
        // still answer its SELECT: nothing may be taken over before the whole content has been
        // read.
        EXPECT_EQ(again.as<IRepositoryObject>()->put_Content(Bstr(malformed).get()), E_INVALIDARG) << malformed;
        EXPECT_EQ(textOf(*again, &IRepositoryCommand::get_CommandText), text);
    }
}

} // namespace
} // namespace zentyr::test
