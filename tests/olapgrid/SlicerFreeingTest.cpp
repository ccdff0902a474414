// Before a grid lays out its viewpoint, the slicer gives up the dimensions that the grid shows on its rows and columns
// or slices by. A dimension that the engine cannot name is none of these: it stays on the slicer.
#include "framework/ComObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/olapgrid/StubDimension.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A dimension whose descriptor the engine cannot give.
class NamelessDimension final : public StubDimension<>
{};

/// A part of the engine's answer, standing in for the real one and adding the nameless dimension where it counts.
template <class Interface>
class Wrapping : public ComObject<Interface>
{
public:
    Wrapping(ComPtr<Interface> real, IOlapDimension& extra) : m_real(std::move(real)), m_extra(&extra) {}

protected:
    ComPtr<Interface> m_real;
    ComPtr<IOlapDimension> m_extra;
};

/// The engine's slicer with the nameless dimension after its own.
class SlicerDimensions final : public Wrapping<IOlapDimensions>
{
public:
    using Wrapping::Wrapping;
    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        const HRESULT result = m_real->count(count);
        ++*count;
        return result;
    }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapDimension** dimension) override
    {
        long count = 0;
        m_real->count(&count);
        if (index.vt == VT_I4 && index.lVal == count + 1)
            return (*dimension = ComPtr<IOlapDimension>(m_extra).detach()), S_OK;
        return m_real->item(index, dimension);
    }
};

class SlicerAxis final : public Wrapping<IOlapAxis>
{
public:
    using Wrapping::Wrapping;
    HRESULT STDMETHODCALLTYPE dimensions(IOlapDimensions** dimensions) override
    {
        ComPtr<IOlapDimensions> real;
        RETURN_IF_FAILED(m_real->dimensions(real.put()));
        *dimensions = makeComObject<SlicerDimensions>(real, *m_extra).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) override { return m_real->sorts(sorts); }
    HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) override { return m_real->filters(filters); }
    HRESULT STDMETHODCALLTYPE getSuppressEmpty(VARIANT_BOOL* suppress) override
    {
        return m_real->getSuppressEmpty(suppress);
    }
    HRESULT STDMETHODCALLTYPE setSuppressEmpty(VARIANT_BOOL suppress) override
    {
        return m_real->setSuppressEmpty(suppress);
    }
    HRESULT STDMETHODCALLTYPE totals(IOlapTotals** totals) override { return m_real->totals(totals); }
};

class Axes final : public Wrapping<IOlapAxes>
{
public:
    using Wrapping::Wrapping;
    HRESULT STDMETHODCALLTYPE count(long* count) override { return m_real->count(count); }
    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapAxis** axis) override
    {
        RETURN_IF_FAILED(m_real->item(index, axis));
        if (index.vt != VT_I4 || index.lVal != static_cast<long>(OlapAxisNumber::slicer))
            return S_OK;
        const ComPtr<IOlapAxis> real = ComPtr<IOlapAxis>::adopt(*axis);
        *axis = makeComObject<SlicerAxis>(real, *m_extra).detach();
        return S_OK;
    }
};

/// The grid's viewpoint as the engine gives it, its slicer holding the nameless dimension too; what is asked of that
/// dimension is noted and not passed on.
class Viewpoint final : public ComObject<IOlapObject>
{
public:
    explicit Viewpoint(IOlapObject& real) : m_real(&real) {}
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE kind(long* kind) override { return m_real->kind(kind); }
    HRESULT STDMETHODCALLTYPE parent(VARIANT* parent) override { return m_real->parent(parent); }
    HRESULT STDMETHODCALLTYPE axes(IOlapAxes** axes) override
    {
        ComPtr<IOlapAxes> real;
        RETURN_IF_FAILED(m_real->axes(real.put()));
        *axes = makeComObject<Axes>(real, *nameless).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE result(IOlapResult** result) override { return m_real->result(result); }
    HRESULT STDMETHODCALLTYPE reserveName(BSTR name) override { return m_real->reserveName(name); }
    HRESULT STDMETHODCALLTYPE open(VARIANT source, long mode, long layout, VARIANT state, long flags) override
    {
        return m_real->open(source, mode, layout, state, flags);
    }
    HRESULT STDMETHODCALLTYPE sorts(IOlapEntries** sorts) override { return m_real->sorts(sorts); }
    HRESULT STDMETHODCALLTYPE filters(IOlapEntries** filters) override { return m_real->filters(filters); }
    HRESULT STDMETHODCALLTYPE headingFields(IOlapHeadingFields** fields) override
    {
        return m_real->headingFields(fields);
    }
    HRESULT STDMETHODCALLTYPE moveDimension(IOlapDimension* dimension, long axis, long position) override
    {
        if (dimension == nameless.get())
            return namelessMoves.push_back(axis), S_OK;
        return m_real->moveDimension(dimension, axis, position);
    }
    HRESULT STDMETHODCALLTYPE exchangeDimensions(IOlapDimension* first, IOlapDimension* second) override
    {
        return m_real->exchangeDimensions(first, second);
    }

    ComPtr<IOlapDimension> nameless = makeComObject<NamelessDimension>();
    std::vector<long> namelessMoves;

private:
    ComPtr<IOlapObject> m_real;
};

TEST(SlicerFreeingTest, ADimensionThatTheEngineCannotNameStaysOnTheSlicer)
{
    const SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    // The columns' members as a file keeps them, for the layout to give the engine.
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
    for (RDGridColumn* column : definition.columns())
        olapConditionOf(*column).setSelection(selection);
    selection->release();
    const ComPtr<Viewpoint> viewpoint = makeComObject<Viewpoint>(*report.viewpoint);
    definition.setViewpoint(viewpoint.get());

    ASSERT_OK(arrangeViewpointAxes(definition));
    EXPECT_TRUE(viewpoint->namelessMoves.empty());
    definition.setViewpoint(report.viewpoint.get());
}

} // namespace
} // namespace zentyr::test
