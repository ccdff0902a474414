/*
 * Finds a language module by trying file names in turn until one loads. `loadResourceModule`
 * chooses the languages and their order, `ModuleSearch` turns each into a path and tries it, and
 * `onLoaded` refuses a library made for another version. The caller's pointer is emptied first and
 * filled only by a candidate that has loaded, so it is null after a failure.
 */
#include "automation/module/CSResourceLibrary.h"

#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/system/Locale.h"

#include <utility>

namespace zentyr {
namespace {

constexpr wchar_t everyLanguage[] = L"xx";
constexpr std::size_t languageLetters = 2;
constexpr std::size_t languageAndCountryLetters = 3;

struct ModuleSearch
{
    std::unique_ptr<CSResourceLibrary>& library;
    const std::wstring& pathPrefix;
    std::uint32_t expectedVersion;

    // The language is put in lower case for the file name: the prefix "ztdesrt_res_" with "ENU"
    // gives "ztdesrt_res_enu.dll".
    Status openResourceModule(std::wstring_view language) const
    {
        auto candidate = std::make_unique<CSResourceLibrary>(pathPrefix + toLower(language) + L".dll", expectedVersion);
        RETURN_IF_ERROR(candidate->load());
        library = std::move(candidate);
        return Status::ok;
    }

    Status tryResourceLanguage(std::wstring_view language) const
    {
        const Status status = openResourceModule(language);
        // "ENU" that fails for whatever reason, a wrong version included, is tried again as "EN".
        // The length test keeps the two-letter "xx" from being tried twice.
        if (failed(status) && language.size() == languageAndCountryLetters)
            return openResourceModule(language.substr(0, languageLetters));
        return status;
    }
};

} // namespace

CSResourceLibrary::CSResourceLibrary(std::wstring path, std::uint32_t expectedVersion)
    : CSLibrary(std::move(path)), m_expectedVersion(expectedVersion)
{}

Status CSResourceLibrary::onLoaded()
{
    DWORD (*getVersion)() = nullptr;
    if (!bindEntryPoint("GetResDllVersion", getVersion))
        return Status::notSupported;
    return getVersion() == m_expectedVersion ? Status::ok : reportError(LibraryError::invalid);
}

Status loadResourceModule(std::unique_ptr<CSResourceLibrary>& library, const std::wstring& pathPrefix,
                          std::uint32_t expectedVersion, LANGID& language)
{
    library.reset();
    const ModuleSearch search{library, pathPrefix, expectedVersion};
    // If this succeeds, `language` keeps the value that the caller gave it, LANG_NEUTRAL included.
    Status status = search.tryResourceLanguage(everyLanguage);
    if (succeeded(status))
        return status;

    if (language == LANG_NEUTRAL)
        language = getHostLanguage();
    std::wstring requested;
    if (language != LANG_NEUTRAL && getLanguageAbbreviation(requested, MAKELCID(language, SORT_DEFAULT))) {
        status = search.tryResourceLanguage(requested);
        if (succeeded(status))
            return status;
    }

    std::wstring users;
    if (!getLanguageAbbreviation(users, userDefaultLocale()))
        return reportError(LibraryError::invalid);
    // The same abbreviation means the same files, which have just failed, so that failure is the
    // answer.
    if (users == requested)
        return status;
    // Set before the attempt, so it names the user's language even if no module loads.
    language = GetUserDefaultLangID();
    return search.tryResourceLanguage(users);
}

} // namespace zentyr
