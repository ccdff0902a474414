/*
 * Keeps one query engine for the process and creates it on demand: getQueryEngine calls
 * createQueryEngine while m_engine is empty, then hands out a further reference to the same
 * object. A new engine is given a client identifier, a language and two properties, the latter
 * through findOrAddProperty. The holder also keeps references to connections in m_logons until
 * release drops both. Apart from the engine, two helpers read the dump settings and build paths
 * for dump files.
 */
#include "database/engine/QueryEngineHolder.h"

#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "framework/ErrorInfo.h"
#include "framework/Variant.h"
#include "support/errors/ErrorChain.h"
#include "support/options/OptionSection.h"
#include "support/system/Locale.h"

namespace zentyr {
namespace {

constexpr wchar_t clientIdentifier[] = L"{3F6B1C52-7E0A-4D94-B8A1-5C2D9E47F013}";
constexpr long runtimeLocation = 1;

Status setEngineProperty(IQueryEngine& engine, std::wstring_view name, const VARIANT& value)
{
    IQEProperty* property = nullptr;
    RETURN_IF_ERROR(findOrAddProperty(engine, *engine.properties(), name, property));
    return getComErrorDescription(property->setValue(value));
}

Status setEngineLanguage(IQueryEngine& engine)
{
    LANGID language = getHostLanguage();
    if (language == 0)
        language = GetUserDefaultLangID();
    std::wstring name;
    // The host's language comes first, then the user's default, then LOCALE_USER_DEFAULT; an empty
    // name ends as "en". German, 0x0407, gives "DEU".
    getLocaleInfoString(LOCALE_SABBREVLANGNAME, name, language != 0 ? language : LOCALE_USER_DEFAULT);
    return getComErrorDescription(engine.setLanguage(name.empty() ? L"en" : name));
}

} // namespace

Status findOrAddProperty(IQueryEngine& engine, IQEProperties& properties, std::wstring_view name,
                         IQEProperty*& property)
{
    property = properties.find(name);
    if (property)
        return Status::ok;

    // Filled in before it joins the collection, so a failed setter leaves the collection as it was
    // and `property` null.
    ComPtr<IQEProperty> added;
    const std::wstring description = L"Description for " + std::wstring(name) + L" property";
    RETURN_IF_ERROR(getComErrorDescription(engine.createProperty(added.put())));
    RETURN_IF_ERROR(getComErrorDescription(added->setName(name)));
    RETURN_IF_ERROR(getComErrorDescription(added->setLocalizedName(name)));
    RETURN_IF_ERROR(getComErrorDescription(added->setDescription(description)));
    RETURN_IF_ERROR(getComErrorDescription(properties.add(added.get())));
    // A borrowed pointer: `added` drops its reference on return, so the caller relies on the
    // collection's hold on the property.
    property = added.get();
    return Status::ok;
}

Status createQueryEngine(ComPtr<IQueryEngine>& engine)
{
    clearErrorInfo();
    if (FAILED(engine.createInstance(queryEngineClassId)))
        return reportError(DatabaseError::creatingEngine);

    // The engine works without any of these.
    engine->identifyClient(clientIdentifier);
    ignoreStatus(setEngineLanguage(*engine));
    ignoreStatus(setEngineProperty(*engine, L"Runtime Location", Variant(runtimeLocation)));
    ignoreStatus(setEngineProperty(*engine, L"ThreadSafe Mode", Variant(false)));
    return Status::ok;
}

QueryEngineHolder& QueryEngineHolder::getInstance()
{
    // By the time that static objects are destroyed, COM may have unloaded the engine's module.
    [[clang::no_destroy]] static QueryEngineHolder holder;
    return holder;
}

Status QueryEngineHolder::getQueryEngine(ComPtr<IQueryEngine>& engine)
{
    if (!m_engine)
        RETURN_IF_ERROR(createQueryEngine(m_engine));
    engine = m_engine;
    return Status::ok;
}

void QueryEngineHolder::release()
{
    // The references to connections go first, while the holder still keeps the engine alive.
    m_logons.clear();
    m_engine.reset();
}

void releaseSharedQueryEngine()
{
    QueryEngineHolder::getInstance().release();
}

const QueryEngineDumps& getQueryEngineDumps()
{
    const auto isOn = [](const wchar_t* name) {
        // A missing setting counts as 0, which leaves the dump off.
        return OptionSection(L"QueryEngine").readInteger(name).value_or(0) != 0;
    };
    static const QueryEngineDumps dumps{isOn(L"WriteRowsetToXml"), isOn(L"WriteSessionToXml"),
                                        isOn(L"WriteQueryInfoToXml")};
    return dumps;
}

std::wstring getDumpPath(std::wstring_view fileName)
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW ends the folder with a backslash, so the name follows directly. If the call
    // fails, the zeroed buffer is an empty string and the bare file name comes back.
    return std::wstring(folder).append(fileName);
}

} // namespace zentyr
