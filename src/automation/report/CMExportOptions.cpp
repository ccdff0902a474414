#include "automation/report/CMExportOptions.h"

#include "automation/AutomationMessages.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "model/RDReportDefinition.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The area kinds (ZTAreaKind) that a spreadsheet export can take its columns from.
constexpr std::int32_t excelAreaKinds[] = {1, 2, 3, 4, 5, 7, 8};

} // namespace

CMExportOptions::CMExportOptions(RDReportDocument& document) : Dual(&document), m_document(document) {}

HRESULT CMExportOptions::record(DSExportOptions*& options) const
{
    if (!m_document.getReportDefinition())
        return E_POINTER;
    options = &PrintExportJob::of(m_document).ensureExportOptions();
    return S_OK;
}

HRESULT CMExportOptions::getText(BSTR* value, std::wstring DSExportOptions::* field) const
{
    return call(value, [&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        return returnValue(std::wstring_view(options->*field), value);
    });
}

HRESULT CMExportOptions::putText(BSTR value, std::wstring DSExportOptions::* field)
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        options->*field = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
        return S_OK;
    });
}

HRESULT CMExportOptions::getFlag(VARIANT_BOOL* value, bool DSExportOptions::* field) const
{
    return call(value, [&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        *value = options->*field ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMExportOptions::putFlag(VARIANT_BOOL value, bool DSExportOptions::* field)
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        options->*field = value != 0;
        return S_OK;
    });
}

HRESULT CMExportOptions::get_Parent(IReport** value)
{
    return call(value, [&]() -> HRESULT {
        if (!m_document.getReportDefinition())
            return E_POINTER;
        return CMReport::attachTo(m_document).QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(value));
    });
}

HRESULT CMExportOptions::get_FormatType(ZTExportFormatType* value)
{
    return getNumber(value, &DSExportOptions::formatType);
}

HRESULT CMExportOptions::put_FormatType(ZTExportFormatType value)
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        return options->putFormatType(static_cast<std::int32_t>(value));
    });
}

HRESULT CMExportOptions::get_DestinationType(ZTExportDestinationType* value)
{
    return getNumber(value, &DSExportOptions::destinationType);
}

HRESULT CMExportOptions::put_DestinationType(ZTExportDestinationType value)
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        return options->putDestinationType(static_cast<std::int32_t>(value));
    });
}

HRESULT CMExportOptions::get_ExchangeDestinationType(ZTExchangeDestinationType* value)
{
    return getNumber(value, &DSExportOptions::exchangeDestinationType);
}

HRESULT CMExportOptions::put_ExchangeDestinationType(ZTExchangeDestinationType value)
{
    const auto type = static_cast<std::int32_t>(value);
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        if (type != static_cast<std::int32_t>(ExchangeDestinationType::folder) &&
            type != static_cast<std::int32_t>(ExchangeDestinationType::postDocMessage))
            return E_INVALIDARG;
        options->exchangeDestinationType = type;
        return S_OK;
    });
}

HRESULT CMExportOptions::get_ExcelAreaType(ZTAreaKind* value)
{
    return getNumber(value, &DSExportOptions::excelAreaType);
}

HRESULT CMExportOptions::put_ExcelAreaType(ZTAreaKind value)
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        if (std::ranges::find(excelAreaKinds, static_cast<std::int32_t>(value)) == std::end(excelAreaKinds))
            return E_INVALIDARG;
        options->excelAreaType = static_cast<std::uint16_t>(value);
        return S_OK;
    });
}

HRESULT CMExportOptions::get_ExcelAreaGroupNumber(short* value)
{
    return getNumber(value, &DSExportOptions::excelAreaGroupNumber);
}

HRESULT CMExportOptions::put_ExcelAreaGroupNumber(short value)
{
    return call([&]() -> AutomationResult {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        const auto groups = static_cast<std::int32_t>(m_document.getReportDefinition()->getGroupCount());
        if (value < 0 || value > groups)
            return AutomationText::invalidGroupNumber;
        options->excelAreaGroupNumber = static_cast<std::uint16_t>(value);
        return S_OK;
    });
}

HRESULT CMExportOptions::Reset()
{
    return call([&]() -> HRESULT {
        DSExportOptions* options = nullptr;
        RETURN_IF_FAILED(record(options));
        options->reset();
        return S_OK;
    });
}

HRESULT CMExportOptions::PromptForExportOptions()
{
    return call([&]() -> HRESULT {
        if (!m_document.getReportDefinition())
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        return PrintExportJob::of(m_document).promptForExportOptions(__uuidof(IExportOptions));
    });
}

} // namespace zentyr
