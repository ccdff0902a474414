// A host's handler of the report's FieldMapping event, for the tests: it maps the report's field Amount to the
// database's field Total, asks for no other mapping, and writes down the names it was shown.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "tests/automation/ReportEventSink.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::test {

/// Names each element of an array of IFieldMappingData.
inline std::vector<std::wstring> namesIn(const VARIANT& array,
                                         std::vector<ComPtr<IFieldMappingData>>* elements = nullptr)
{
    std::vector<std::wstring> names;
    if (array.vt != (VT_ARRAY | VT_VARIANT))
        return names;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        Variant element;
        SafeArrayGetElement(array.parray, &index, element.put());
        const auto data = element.vt == VT_DISPATCH ? queryInterface<IFieldMappingData>(element.pdispVal) : nullptr;
        Bstr name;
        if (data)
            data->get_FieldName(name.put());
        names.emplace_back(name.get() ? name.view() : L"?");
        if (elements)
            elements->push_back(data);
    }
    return names;
}

/// Maps the report's field Amount to the database's field Total, and asks for no other mapping.
class MappingHost final : public ReportEventSink
{
public:
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*, UINT*) override
    {
        constexpr DISPID fieldMapping = 0x1e4;
        if (member != fieldMapping || arguments->cArgs != 3)
            return S_OK;
        // The arguments come last first.
        const VARIANT& reportFields = *arguments->rgvarg[2].pvarVal;
        std::vector<ComPtr<IFieldMappingData>> elements;
        reportNames = namesIn(reportFields, &elements);
        databaseNames = namesIn(arguments->rgvarg[1]);
        const auto total = std::ranges::find(databaseNames, L"Total");
        for (std::size_t index = 0; index < reportNames.size(); ++index) {
            if (reportNames[index] == L"Amount" && total != databaseNames.end() && elements[index])
                elements[index]->put_MappingToFieldIndex(static_cast<short>(total - databaseNames.begin()));
        }
        *arguments->rgvarg[0].pboolVal = VARIANT_FALSE;
        return S_OK;
    }

    std::vector<std::wstring> reportNames;
    std::vector<std::wstring> databaseNames;
};

} // namespace zentyr::test
