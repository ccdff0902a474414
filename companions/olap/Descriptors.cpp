// Descriptors of dimensions, levels and measures, and the cube that they belong to.
#include "companions/olap/EngineError.h"
#include "companions/olap/ViewpointObjects.h"
#include "framework/Bstr.h"

namespace zentyr::olap {
namespace {

// Names one dimension, level or measure. It holds its texts by value and shares the viewpoint's
// core, so the core stays alive as long as a client keeps the descriptor.
class Descriptor final : public ComObject<IOlapDescriptor>
{
public:
    Descriptor(std::shared_ptr<ViewpointCore> core, std::wstring name, std::wstring uniqueName)
        : m_core(std::move(core)), m_name(std::move(name)), m_uniqueName(std::move(uniqueName))
    {}
    HRESULT STDMETHODCALLTYPE name(BSTR* text) override { return returnBstr(m_name, text); }
    HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) override { return returnBstr(m_uniqueName, text); }
    // The cube model offers no separate caption here, so clients get the name again.
    HRESULT STDMETHODCALLTYPE caption(BSTR* text) override { return returnBstr(m_name, text); }
    // Answers an empty string rather than an error, so a client can show the result without a
    // special case.
    HRESULT STDMETHODCALLTYPE description(BSTR* text) override { return returnBstr(L"", text); }
    HRESULT STDMETHODCALLTYPE cube(IOlapCube** cube) override;

private:
    std::shared_ptr<ViewpointCore> m_core;
    std::wstring m_name;
    std::wstring m_uniqueName;
};

// A fixed list of name and unique name pairs, taken when the collection was made. Descriptor
// objects are created only when an item is asked for, one for each call.
class Descriptors final : public ComObject<IOlapDescriptors>
{
public:
    Descriptors(std::shared_ptr<ViewpointCore> core, std::vector<std::pair<std::wstring, std::wstring>> items)
        : m_core(std::move(core)), m_items(std::move(items))
    {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_items.size());
        return S_OK;
    }

    // Indexes start at 1: of three items, index 3 becomes position 2, and 0 or 4 is refused. The
    // result is set to null first, so a refused index leaves no stale pointer with the caller.
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapDescriptor** descriptor) override
    {
        return comBoundary([&]() -> HRESULT {
            if (!descriptor)
                return E_POINTER;
            *descriptor = nullptr;
            const std::optional<std::size_t> number = numberIndex(index, m_items.size());
            // numberIndex has already set the error text, so only the code is returned here.
            if (!number)
                return DISP_E_BADINDEX;
            *descriptor = makeDescriptor(m_core, m_items[*number].first, m_items[*number].second).detach();
            return S_OK;
        });
    }

private:
    std::shared_ptr<ViewpointCore> m_core;
    std::vector<std::pair<std::wstring, std::wstring>> m_items;
};

// Holds nothing but the shared core and builds both collections from it on each call.
class Cube final : public ComObject<IOlapCube>
{
public:
    explicit Cube(std::shared_ptr<ViewpointCore> core) : m_core(std::move(core)) {}

    HRESULT STDMETHODCALLTYPE dimensions(IOlapDescriptors** dimensions) override
    {
        return comBoundary([&] {
            std::vector<std::pair<std::wstring, std::wstring>> items;
            for (std::size_t dimension = 0; dimension < m_core->members.dimensionCount(); ++dimension)
                items.emplace_back(m_core->members.dimensionName(dimension),
                                   m_core->members.dimensionUniqueName(dimension));
            return handOut(std::move(items), dimensions);
        });
    }

    HRESULT STDMETHODCALLTYPE measures(IOlapDescriptors** measures) override
    {
        return comBoundary([&] {
            std::vector<std::pair<std::wstring, std::wstring>> items;
            const std::size_t dimension = m_core->members.measuresDimension();
            for (const MeasureDescription& measure : m_core->cube->description().measures)
                items.emplace_back(measure.name, m_core->members.dimensionUniqueName(dimension) + L"@" + measure.name);
            return handOut(std::move(items), measures);
        });
    }

private:
    // Both collections end here. The reference that detach gives up passes to the caller, who must
    // release it.
    HRESULT handOut(std::vector<std::pair<std::wstring, std::wstring>> items, IOlapDescriptors** result)
    {
        if (!result)
            return E_POINTER;
        *result = makeComObject<Descriptors>(m_core, std::move(items)).detach();
        return S_OK;
    }

    std::shared_ptr<ViewpointCore> m_core;
};

// Defined after Cube because it creates one, while Cube in turn needs Descriptors, which hands out
// descriptors. Each call makes a new Cube over the same core.
HRESULT Descriptor::cube(IOlapCube** cube)
{
    return comBoundary([&] {
        if (!cube)
            return E_POINTER;
        *cube = makeComObject<Cube>(m_core).detach();
        return S_OK;
    });
}

} // namespace

ComPtr<IOlapDescriptor> makeDescriptor(std::shared_ptr<ViewpointCore> core, std::wstring name, std::wstring uniqueName)
{
    return makeComObject<Descriptor>(std::move(core), std::move(name), std::move(uniqueName));
}

} // namespace zentyr::olap
