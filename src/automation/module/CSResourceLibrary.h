// A language module: a library beside the server that holds its strings, dialogs and menus in one language, and says
// through the export GetResDllVersion which server it was made for. The application object owns the one in use.
#pragma once

#include "support/system/CSLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentyr {

class CSResourceLibrary final : public CSLibrary
{
public:
    CSResourceLibrary(std::wstring path, std::uint32_t expectedVersion);

private:
    Status onLoaded() override;

    std::uint32_t m_expectedVersion;
};

/// Loads the first module of the right version whose path is `pathPrefix`, a language and ".dll". The languages are:
/// - "xx", which stands for every language;
/// - `language`, or if that is 0 the one that the host asks for;
/// - the user's.
/// Each of the last two goes by its three-letter abbreviation, then by the first two letters of that. `language` ends
/// as the last one tried.
Status loadResourceModule(std::unique_ptr<CSResourceLibrary>& library, const std::wstring& pathPrefix,
                          std::uint32_t expectedVersion, LANGID& language);

} // namespace zentyr
