#include "companions/olap/ConnectionText.h"

#include "companions/olap/EngineError.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

namespace zentyr::olap {
namespace {

class Property final : public ComObject<IOlapProperty>
{
public:
    Property(std::shared_ptr<ParsedConnectionText> text, std::wstring name)
        : m_text(std::move(text)), m_name(std::move(name))
    {}

    HRESULT STDMETHODCALLTYPE name(BSTR* text) override { return returnBstr(m_name, text); }

    HRESULT STDMETHODCALLTYPE getValue(VARIANT* value) override
    {
        return comBoundary([&] {
            const ConnectionItem* item = m_text->find(m_name);
            if (!item)
                return failWith(DISP_E_MEMBERNOTFOUND,
                                L"The connection text no longer has the property " + m_name + L".");
            return value ? Variant(item->value).copyTo(value) : E_POINTER;
        });
    }

    HRESULT STDMETHODCALLTYPE setValue(VARIANT value) override
    {
        return comBoundary([&] {
            const std::optional<std::wstring> text = variantToString(value);
            if (!text)
                return failWith(DISP_E_TYPEMISMATCH, L"A property of a connection text takes a text.");
            m_text->set(m_name, *text);
            return S_OK;
        });
    }

private:
    std::shared_ptr<ParsedConnectionText> m_text;
    std::wstring m_name;
};

class Properties final : public ComObject<IOlapProperties>
{
public:
    explicit Properties(std::shared_ptr<ParsedConnectionText> text) : m_text(std::move(text)) {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_text->items.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapProperty** property) override
    {
        return comBoundary([&]() -> HRESULT {
            if (!property)
                return E_POINTER;
            *property = nullptr;
            std::wstring name;
            if (const std::optional<std::wstring> text = index.vt == VT_BSTR ? variantToString(index) : std::nullopt) {
                const ConnectionItem* item = m_text->find(*text);
                if (!item)
                    return failWith(DISP_E_MEMBERNOTFOUND, L"The connection text has no property " + *text + L".");
                name = item->name;
            } else {
                const std::optional<std::int32_t> number = variantToInt(index);
                if (!number || *number < 1 || static_cast<std::size_t>(*number) > m_text->items.size())
                    return failWith(DISP_E_BADINDEX, L"The connection text has no such property.");
                name = m_text->items[static_cast<std::size_t>(*number - 1)].name;
            }
            *property = makeComObject<Property>(m_text, std::move(name)).detach();
            return S_OK;
        });
    }

private:
    std::shared_ptr<ParsedConnectionText> m_text;
};

} // namespace

HRESULT notAConnectionText(std::wstring_view text)
{
    return failWith(E_INVALIDARG, L"\"" + std::wstring(text) + L"\" is not a connection text of the OLAP engine.");
}

HRESULT ConnectionText::getText(BSTR* text)
{
    return comBoundary([&] { return returnBstr(writeConnectionText(*m_parsed), text); });
}

HRESULT ConnectionText::setText(BSTR text)
{
    return comBoundary([&] {
        m_text = bstrView(text);
        return parse();
    });
}

HRESULT ConnectionText::parse()
{
    return comBoundary([&] {
        std::optional<ParsedConnectionText> parsed = parseConnectionText(m_text);
        if (!parsed)
            return notAConnectionText(m_text);
        // The property objects handed out keep the parsed text, so it is changed in place.
        *m_parsed = std::move(*parsed);
        return S_OK;
    });
}

HRESULT ConnectionText::properties(IOlapProperties** properties)
{
    return comBoundary([&] {
        if (!properties)
            return E_POINTER;
        *properties = makeComObject<Properties>(m_parsed).detach();
        return S_OK;
    });
}

} // namespace zentyr::olap
