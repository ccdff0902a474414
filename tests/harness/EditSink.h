// A host's property sink that answers every request to edit as it is told, and notes what it was asked and told.
#pragma once

#include "framework/ComObject.h"

#include <ocidl.h>

#include <vector>

namespace zentyr::test {

class EditSink final : public ComObject<IPropertyNotifySink>
{
public:
    HRESULT answer = S_OK;
    std::vector<DISPID> asked;
    std::vector<DISPID> changed;

    HRESULT STDMETHODCALLTYPE OnChanged(DISPID member) override
    {
        changed.push_back(member);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID member) override
    {
        asked.push_back(member);
        return answer;
    }
};

} // namespace zentyr::test
