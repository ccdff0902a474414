// XmlFile writes the engine's diagnostic dumps, in UTF-8. It throws when the file cannot be written.
#pragma once

#include "framework/Handles.h"

#include <string>
#include <vector>

namespace zentyr::qe {

class XmlFile
{
public:
    using Attributes = std::initializer_list<std::pair<std::wstring_view, std::wstring_view>>;

    XmlFile(std::wstring_view path, std::wstring_view root);

    void open(std::wstring_view element, Attributes attributes = {});
    void close();
    void leaf(std::wstring_view element, Attributes attributes, std::wstring_view text = {});

    /// Closes the root and writes what is left.
    void finish();

private:
    void startTag(std::wstring_view element, Attributes attributes);
    void appendEscaped(std::wstring_view text);
    void flush();

    std::wstring m_path;
    KernelHandle m_file;
    std::wstring m_pending;
    std::vector<std::wstring> m_openElements;
};

} // namespace zentyr::qe
