// The server as COM sees it: through the exports of the built module.

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/ResourceStrings.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "support/strings/Strings.h"
#include "support/system/SettingsKey.h"
#include "tests/harness/PrivateRegistry.h"

#include <gmock/gmock.h>

#include <map>

namespace zentyr {
namespace {

/// Each key, and each named value as "key:name".
using Keys = std::map<std::wstring, std::wstring>;

// Loads the built module, calls its exports by name and checks what they write to the registry,
// when the module may be unloaded and which help strings it gives. The registration tests first
// create a PrivateRegistry for HKEY_CLASSES_ROOT; readTree() then flattens the keys below it into
// a map that classKeys() trims for comparison. The lifetime tests take a class factory, create
// objects from it and ask DllCanUnloadNow after releases. Their order of releases matters, because
// each check relies on exactly one kind of reference being left.
void readTree(const std::wstring& path, Keys& keys)
{
    const SettingsKey key = SettingsKey::open(HKEY_CLASSES_ROOT, path);
    // The root has an empty path and gets no entry, so an empty registry gives an empty map.
    if (!path.empty())
        keys[path] = key.readText(L"").value_or(L"");
    wchar_t name[MAX_PATH];
    // RegEnumValueW replaces size with the length of the name it found. It must be set back to
    // MAX_PATH for each value, or a longer name after a short one would fail and end the loop
    // early.
    for (DWORD index = 0, size = MAX_PATH;
         RegEnumValueW(key.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++index, size = MAX_PATH) {
        // The default value has an empty name and is already stored as the text of the key itself.
        // A named value that cannot be read as text shows up as "?".
        if (*name)
            keys[path + L':' + name] = key.readText(name).value_or(L"?");
    }
    // Children of the root get no leading backslash: "CLSID" first, then "CLSID\{...}" one level
    // down.
    for (DWORD index = 0; RegEnumKeyW(key.get(), index, name, MAX_PATH) == ERROR_SUCCESS; ++index)
        readTree(path.empty() ? name : path + L'\\' + name, keys);
}

/// Without what the system writes for the type library, and the shared keys that hold the classes.
Keys classKeys()
{
    Keys keys;
    readTree(L"", keys);
    // CLSID is matched whole, so the class keys below it stay, while Interface and TypeLib go with
    // all that is below them. The prefixes are tested at the start of the path, so a class's own
    // TypeLib subkey is kept.
    std::erase_if(keys, [](const auto& key) {
        return key.first == L"CLSID" || key.first.starts_with(L"Interface") ||
               toLower(key.first).starts_with(L"typelib");
    });
    return keys;
}

class Server : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test looks for exports in a
    // module that did not load.
    void SetUp() override { ASSERT_TRUE(m_module); }

    template <class... Arguments>
    HRESULT callExport(const char* name, Arguments... arguments)
    {
        // The function's signature is made from the types of the arguments given, and nothing
        // checks it against the export. Callers must pass exactly the types that the export
        // expects.
        return findExport<HRESULT(WINAPI*)(Arguments...)>(m_module.get(), name)(arguments...);
    }

    HRESULT getFactory(REFCLSID classId, ComPtr<IClassFactory>& factory)
    {
        // A REFCLSID is a reference, but Arguments would be deduced as the GUID itself and pass it
        // by value. Its address has the form that the export takes.
        return callExport("DllGetClassObject", &classId, &IID_IClassFactory, factory.putVoid());
    }

    // Declared before m_module, whose initialiser reads it. The registration test also expects
    // this exact text under InprocServer32.
    const std::wstring path = moduleFolder() + L"ztdesrt.dll";

private:
    ModuleHandle m_module{LoadLibraryW(path.c_str())};
};

TEST_F(Server, RegistersExactlyItsKeysAndRemovesThemAgain)
{
    const std::pair<std::wstring, std::wstring> classes[] = {
        {L"Report", L"{3707A984-F69A-42D1-9BC5-ABF34AE34B1D}"},
        {L"Application", L"{325E9E76-7499-4890-9863-678C3DB22D71}"},
        {L"ParameterValue", L"{0C8D28F0-708A-4F05-9D96-D44BA6B9FD9E}"},
        {L"ParameterValues", L"{B0799C42-7847-48FE-A0BA-61F98E263919}"},
        {L"ParameterValueInfo", L"{1D3D2747-771A-4186-94F2-C4CC0E1FA547}"},
        {L"ParameterValueInfos", L"{81DA1783-2E2B-45C0-AAB8-6E0FE0D59214}"},
    };
    Keys expected;
    for (const auto& [name, id] : classes) {
        const std::wstring program = L"ZentyrDesignRunTime." + name;
        const std::wstring key = L"CLSID\\" + id;
        // Eleven entries for each class: five under the two program names and six under the class
        // key. The maps are compared whole, so a key too many fails the test as surely as a
        // missing one.
        expected.insert({{program, name + L" Object"},
                         {program + L"\\CLSID", id},
                         {program + L"\\CurVer", program + L".10"},
                         {program + L".10", name + L" Object"},
                         {program + L".10\\CLSID", id},
                         {key, name + L" Object"},
                         {key + L"\\InprocServer32", path},
                         {key + L"\\InprocServer32:ThreadingModel", L"Apartment"},
                         {key + L"\\ProgID", program + L".10"},
                         {key + L"\\VersionIndependentProgID", program},
                         {key + L"\\TypeLib", L"{23325710-7003-45DC-9B12-49FF312E9F1F}"}});
    }
    const test::PrivateRegistry registry(HKEY_CLASSES_ROOT);
    // A leftover below the first class, made before registration. It is not among the expected
    // keys, so registering has to clear it away.
    SettingsKey::create(HKEY_CLASSES_ROOT, L"CLSID\\" + classes[0].second + L"\\Stale");

    Bstr libraryPath;
    ASSERT_EQ(callExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(classKeys(), expected);
    // The type library is looked up through COM, because classKeys() leaves its keys out.
    ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_ZTDESRT, 10, 0, LOCALE_NEUTRAL, libraryPath.put()), S_OK);
    EXPECT_EQ(libraryPath.get(), path);

    ASSERT_EQ(callExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(classKeys(), Keys{});
    EXPECT_TRUE(FAILED(QueryPathOfRegTypeLib(LIBID_ZTDESRT, 10, 0, LOCALE_NEUTRAL, libraryPath.put())));
}

TEST_F(Server, LeavesAClassThatItSharesWithASixteenBitServer)
{
    const test::PrivateRegistry registry(HKEY_CLASSES_ROOT);
    const std::wstring key = L"CLSID\\{3707A984-F69A-42D1-9BC5-ABF34AE34B1D}";
    // This subkey marks the class as also served by a 16-bit server; without it, unregistering
    // removes the whole class key, as the test above shows.
    SettingsKey::create(HKEY_CLASSES_ROOT, key + L"\\InprocServer");
    ASSERT_EQ(callExport("DllRegisterServer"), S_OK);
    ASSERT_EQ(callExport("DllUnregisterServer"), S_OK);

    const Keys keys = classKeys();
    EXPECT_TRUE(keys.contains(key + L"\\InprocServer"));
    // The names that lead to the class stay with it; only the 32-bit server's own subkey goes.
    EXPECT_TRUE(keys.contains(L"ZentyrDesignRunTime.Report.10"));
    EXPECT_FALSE(keys.contains(key + L"\\InprocServer32"));
}

TEST_F(Server, SaysSoWhenAClassCannotBeRegisteredAndRegistersTheOthers)
{
    const test::PrivateRegistry registry(HKEY_CLASSES_ROOT);
    // No lasting key can be made below a volatile one.
    RegistryKey obstacle;
    // This makes the Report class fail alone: its program name already exists as a volatile key,
    // while the keys of the other classes do not lie below it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"ZentyrDesignRunTime.Report", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_READ, nullptr, obstacle.put(), nullptr),
              ERROR_SUCCESS);
    // The error is returned, but it does not stop the work: the keys of Application are there
    // afterwards.
    EXPECT_EQ(callExport("DllRegisterServer"), SELFREG_E_CLASS);
    EXPECT_TRUE(classKeys().contains(L"ZentyrDesignRunTime.Application.10\\CLSID"));
}

TEST_F(Server, StaysLoadedWhileAFactoryALockOrAnObjectIsHeld)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getFactory(CLSID_StdFont, factory), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getFactory(CLSID_Application, factory), S_OK);
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_FALSE);

    ComPtr<IApplication> application;
    // This refused creation and the next must leave nothing counted, or the last check of this
    // test could not answer S_OK.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IStream, application.putVoid()), E_NOINTERFACE);
    // Any object that is not null will do as the outer one; the factory is simply at hand.
    EXPECT_EQ(factory->CreateInstance(factory.get(), IID_IUnknown, application.putVoid()), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, application.putVoid()), S_OK);
    // Once both pointers are dropped, this lock is the only thing that keeps the module loaded.
    factory->LockServer(TRUE);
    factory = nullptr;
    application = nullptr;
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_FALSE);

    ASSERT_EQ(getFactory(CLSID_Application, factory), S_OK);
    // The lock was taken through a factory that is gone. A new factory can release it, so it
    // counts for the server and not for one factory.
    factory->LockServer(FALSE);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, application.putVoid()), S_OK);
    // With the lock released and the factory dropped, the application object alone must hold the
    // module.
    factory = nullptr;
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_FALSE);
    application = nullptr;
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_OK);
}

TEST_F(Server, UnloadsOnceAHostHasReleasedAReportAndAllItHandedOut)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getFactory(CLSID_Application, factory), S_OK);
    ComPtr<IApplication> application;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, application.putVoid()), S_OK);
    factory = nullptr;
    ComPtr<IReport> report;
    ASSERT_EQ(application->NewReport(report.put()), S_OK);
    ComPtr<IAreas> areas;
    ASSERT_EQ(report->get_Areas(areas.put()), S_OK);
    ComPtr<IArea> details;
    ASSERT_EQ(areas->get_Item(Variant(L"D"), details.put()), S_OK);
    ComPtr<ISections> sections;
    ASSERT_EQ(details->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> section;
    // No position is given, so the section is added without one; the count of 2 below is the
    // section already there and this one.
    ASSERT_EQ(sections->Add(Variant::missing(), section.put()), S_OK);
    ComPtr<IDatabase> database;
    ASSERT_EQ(report->get_Database(database.put()), S_OK);

    // The application and the report go first; what they handed out keeps them.
    application = nullptr;
    report = nullptr;
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_FALSE);
    LONG count = 0;
    // The collection still answers in full, though the host holds neither the application nor the
    // report any more.
    EXPECT_EQ(sections->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    areas = nullptr;
    details = nullptr;
    sections = nullptr;
    section = nullptr;
    // Only the database is left here, and it is enough to keep the module loaded.
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_FALSE);
    database = nullptr;
    EXPECT_EQ(callExport("DllCanUnloadNow"), S_OK);
}

TEST_F(Server, GivesHelpStringsFromItsTable)
{
    const auto getHelp = [&](DWORD id, BSTR* text) {
        // The first two types are written out, because a bare nullptr would be deduced as
        // nullptr_t and not as the pointers that the export takes. The remaining three are
        // deduced.
        return callExport<ITypeLib*, ITypeInfo*>("DLLGetDocumentation", nullptr, nullptr, LCID{}, id, text);
    };
    Bstr text;
    EXPECT_EQ(getHelp(14594, text.put()), S_OK);
    EXPECT_EQ(text.view(), L"Memory full.");
    // The low 16 bits are those of the id above, so this shows that the id is not cut down to
    // them. An id without a string is no error: the text is null.
    EXPECT_EQ(getHelp(0x10000 + 14594, text.put()), S_OK);
    EXPECT_EQ(text.get(), nullptr);
    EXPECT_EQ(getHelp(14594, nullptr), E_INVALIDARG);
}

} // namespace
} // namespace zentyr
