// The engine's connection-text class: the report gives it a text, reads and changes its properties by name and
// takes the text back. Its property objects share the parsed text, so that a value set through one of them shows in
// the text that `getText` writes.
#pragma once

#include "companions/olap/ConnectionTextSyntax.h"
#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "interfaces/olap/OlapEngine.h"

#include <memory>

namespace zentyr::olap {

class ConnectionText final : public ComObject<IOlapConnectionText, SupportsErrorInfo<IOlapConnectionText>>
{
public:
    HRESULT STDMETHODCALLTYPE getText(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE setText(BSTR text) override;
    HRESULT STDMETHODCALLTYPE parse() override;
    HRESULT STDMETHODCALLTYPE properties(IOlapProperties** properties) override;

private:
    std::wstring m_text;
    std::shared_ptr<ParsedConnectionText> m_parsed = std::make_shared<ParsedConnectionText>();
};

/// The failure that says a text is not a connection text.
HRESULT notAConnectionText(std::wstring_view text);

} // namespace zentyr::olap
