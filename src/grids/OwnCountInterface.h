// The count of a COM-style interface that an object of the system carries beside itself: it counts the chart side's
// references and never deletes the object, whose owner does.
//
//     class Interface final : public OwnCountInterface<IDSGridValues> { ... };
#pragma once

#include <windows.h>

#include <cstdint>

namespace zentyr {

template <class Interface>
class OwnCountInterface : public Interface
{
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    /// Never below 0.
    ULONG STDMETHODCALLTYPE Release() override { return m_count == 0 ? 0 : --m_count; }

private:
    std::uint32_t m_count = 0;
};

} // namespace zentyr
