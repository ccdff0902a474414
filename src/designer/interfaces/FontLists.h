// The lists of a designer host's font toolbar: the faces that the report's printer offers, and the sizes of a face.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr {

/// The faces of the device's font families, sorted as the user's locale sorts texts.
std::vector<std::wstring> listFontFaces(HDC device);

/// The standard sizes, as texts, for a scalable face (TrueType or vector); nothing for a raster face or none.
std::vector<std::wstring> listFontSizes(HDC device, const std::wstring& face);

/// The standard sizes; a Japanese user language adds 10.5.
std::vector<std::wstring> standardFontSizes(LANGID userLanguage);

} // namespace zentyr
