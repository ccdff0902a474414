/*
 * Drives COM proxies over a small drawing model: a document counts its references, its shapes hand
 * out proxies on request, and the proxies pass calls on to the shapes. The fixture installs the
 * proxy classes for each test and checks at the end that no proxy or module lock is left over. The
 * tests first follow lifetimes, with either the target or the last reference going first. They
 * then cover derived proxies, collections, enumerators, connection points, and names stored in
 * archives and loaded again.
 */
#include "support/com/CSConnectionHolder.h"
#include "support/com/CSNamedObjectWithProxy.h"
#include "support/com/Collection.h"
#include "support/com/ComErrors.h"
#include "support/com/Proxy.h"
#include "support/com/ProxyClasses.h"
#include "support/com/VariantArguments.h"
#include "support/files/CSMemFile.h"
#include "support/objects/NameRegistry.h"
#include "support/streams/CSArchive.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <gmock/gmock.h>

struct IShape : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Width(LONG width) = 0;
};

struct IFrame : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_Content(IShape** content) = 0;
};

struct IShapes : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IShape** shape) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
};

// These give the interfaces the ids that __uuidof returns. The macro specialises a global
// template, so it has to stand outside the namespace.
__CRT_UUID_DECL(IShape, 0x7B0E3A01, 0x11C2, 0x4D6A, 0x85, 0x3F, 0x9A, 0x41, 0x0C, 0x6E, 0xB2, 0x77)
__CRT_UUID_DECL(IFrame, 0x7B0E3A02, 0x11C2, 0x4D6A, 0x85, 0x3F, 0x9A, 0x41, 0x0C, 0x6E, 0xB2, 0x77)
__CRT_UUID_DECL(IShapes, 0x7B0E3A03, 0x11C2, 0x4D6A, 0x85, 0x3F, 0x9A, 0x41, 0x0C, 0x6E, 0xB2, 0x77)

namespace zentyr {
namespace {

using testing::ElementsAre;

class Shape : public CSNamedObjectWithProxy
{
public:
    explicit Shape(ObjectDocument& document) : m_document(document) {}

    ObjectDocument* getDocument() const override { return &m_document; }
    std::wstring getBaseName() const override { return L"Shape"; }
    // A negative width serves only to make a call fail with a known error, which the test of
    // derived proxies expects as 14538.
    Status setWidth(LONG width) { return width < 0 ? reportError(FileError::badSeek) : Status::ok; }

    bool visible = true;

private:
    ObjectDocument& m_document;
};

struct Frame : Shape
{
    using Shape::Shape;
    Shape* content = nullptr;
};

/// Destroys its shapes with its last reference, as a real document would.
struct Drawing final : ObjectDocument
{
    ULONG addRef() override { return ++references; }

    // Clearing the shapes may destroy the very proxy whose release led here. The drawing itself is
    // not deleted, as the tests hold it by value, so the count can still be read afterwards.
    ULONG release() override
    {
        if (--references == 0)
            shapes.clear();
        return references;
    }

    NameRegistry& getNameRegistry() override { return names; }

    // The cast is sound because the element was made as a Kind just before. The reference returned
    // stays valid while the vector grows, since the vector moves only the pointers, but not once
    // the shape is removed.
    template <class Kind = Shape>
    Kind& add()
    {
        return static_cast<Kind&>(*shapes.emplace_back(std::make_unique<Kind>(*this)));
    }

    // Starts at 1 for the test's own hold on the document, so a count of 2 means that one lock has
    // been added from outside.
    ULONG references = 1;
    NameRegistry names;
    std::vector<std::unique_ptr<Shape>> shapes;
};

// Counts frame proxies as well, because they derive from ShapeProxy; collections and sinks are not
// counted.
int liveProxies = 0;

class ShapeProxy : public Proxy<Shape, IShape>
{
public:
    explicit ShapeProxy(Shape& shape) : Proxy(shape) { ++liveProxies; }
    ~ShapeProxy() override { --liveProxies; }

    // The members name what to read or call on the shape, and the helpers deal with a shape that
    // is gone: the call then returns E_POINTER and, as a test below shows, a result such as
    // visible is reset first.
    STDMETHODIMP get_Name(BSTR* name) override { return read(name, &Shape::getName); }
    STDMETHODIMP get_Visible(VARIANT_BOOL* visible) override { return read(visible, &Shape::visible); }
    STDMETHODIMP put_Width(LONG width) override { return withTarget(&Shape::setWidth, width); }

    // Holds three connections at most; a fourth is refused with CONNECT_E_ADVISELIMIT.
    CSConnectionHolder<IPropertyNotifySink> sinks{*this, 3};
};

// Naming ShapeProxy as the base lets one object answer for both interfaces: IShape is served by
// the inherited members, while IFrame is the interface that it raises errors under.
class FrameProxy final : public Proxy<Frame, IFrame, ShapeProxy>
{
public:
    using Proxy<Frame, IFrame, ShapeProxy>::Proxy;

    STDMETHODIMP get_Content(IShape** content) override { return read(content, &Frame::content); }
};

class Shapes final : public Collection<Shapes, IShapes>
{
public:
    explicit Shapes(Drawing& drawing) : Collection(&drawing), m_drawing(drawing) {}

    std::int32_t getCount() const override { return static_cast<std::int32_t>(m_drawing.shapes.size()); }
    // Positions count from 1, so item 1 is shapes[0]. The range is not checked here: a caller has
    // to pass a position from 1 to getCount().
    ComPtr<IDispatch> getItem(std::int32_t at) const override { return m_drawing.shapes[at - 1]->getProxyDispatch(); }
    STDMETHODIMP get_Item(VARIANT index, IShape** shape) override { return itemAt(index, shape); }

private:
    Drawing& m_drawing;
};

struct Sink final : ComObject<IPropertyNotifySink>
{
    explicit Sink(std::function<HRESULT()> handler) : onChange(std::move(handler)) {}
    STDMETHODIMP OnChanged(DISPID) override { return onChange(); }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

    std::function<HRESULT()> onChange;
};

constexpr ProxyClass proxyClasses[] = {proxyClass<FrameProxy>, proxyClass<ShapeProxy>};

class Proxies : public testing::Test
{
protected:
    ~Proxies() override
    {
        // The shapes keep their proxies after the last outside reference has gone, so they have to
        // go before the proxies are counted.
        drawing.shapes.clear();
        EXPECT_EQ(liveProxies, 0);
        EXPECT_EQ(ModuleLock::count(), m_moduleLocks);
        installProxyClasses(m_earlierClasses);
    }

    Drawing drawing;

private:
    long m_moduleLocks = ModuleLock::count();
    // Installing returns the classes that were in force before, which the destructor puts back so
    // that other tests find them again.
    std::span<const ProxyClass> m_earlierClasses = installProxyClasses(proxyClasses);
};

TEST_F(Proxies, AllReferencesLockTheDocumentOnceAndTheProxyIsKeptForNextTime)
{
    Shape& shape = drawing.add();
    ComPtr<IDispatch> first = shape.getProxyDispatch();
    ComPtr<IShape> second = shape.getProxyInterface<IShape>();
    EXPECT_TRUE(isSameObject(first.get(), second.get()));
    // Two interface pointers to one proxy add a single lock, taking the count from 1 to 2.
    EXPECT_EQ(drawing.references, 2u);

    const CSProxy* proxy = shape.getProxy();
    first = nullptr;
    second = nullptr;
    // Asking for an interface that the proxy lacks yields null and must not leave the document
    // locked: the count is back at 1.
    EXPECT_FALSE(shape.getProxyInterface<IStream>());
    EXPECT_EQ(drawing.references, 1u);
    EXPECT_EQ(shape.existingProxy(), proxy);
}

TEST_F(Proxies, AProxyOutlivesItsTarget)
{
    ComPtr<IShape> shape = drawing.add().getProxyInterface<IShape>();
    drawing.shapes.clear();

    VARIANT_BOOL visible = VARIANT_TRUE;
    EXPECT_EQ(shape->get_Visible(&visible), E_POINTER);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_EQ(getProxiedObject(shape.get()), nullptr);
    // The proxy keeps its lock on the document even though its shape is gone, and gives it up with
    // the last reference.
    EXPECT_EQ(drawing.references, 2u);
    shape = nullptr;
    EXPECT_EQ(liveProxies, 0);
    EXPECT_EQ(drawing.references, 1u);
}

TEST_F(Proxies, TheLastReleaseMayTakeDocumentTargetAndProxyAlong)
{
    ComPtr<IShape> shape = drawing.add().getProxyInterface<IShape>();
    // Takes the count from 2 to 1, which leaves the proxy's lock as the last one. Dropping the
    // interface then brings it to 0 while the proxy is still in its own release, and the document
    // destroys the shapes and with them that proxy. Nothing in that release may touch the proxy or
    // its target afterwards.
    drawing.release();
    EXPECT_EQ(liveProxies, 1);
    shape = nullptr;
    EXPECT_EQ(liveProxies, 0);
}

TEST_F(Proxies, ADerivedProxyKeepsTheMembersOfItsBaseAndRaisesErrorsAsItself)
{
    Frame& frame = drawing.add<Frame>();
    const ComPtr<IFrame> asFrame = frame.getProxyInterface<IFrame>();
    const ComPtr<IShape> asShape = asFrame.as<IShape>();
    EXPECT_EQ(frame.getProxyDispatch().get(), asFrame.get());
    EXPECT_EQ(asFrame.as<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(__uuidof(IShape)), S_FALSE);

    // The call comes in through IShape, yet the error info names IFrame, in keeping with the
    // S_FALSE given for IShape above.
    EXPECT_EQ(asShape->put_Width(-1), automationErrorCode(14538));
    EXPECT_EQ(takeErrorInfo().value().interfaceId, __uuidof(IFrame));
    VARIANT_BOOL visible = VARIANT_FALSE;
    EXPECT_EQ(asShape->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    EXPECT_EQ(asShape->get_Visible(nullptr), E_POINTER);

    ComPtr<IShape> content;
    EXPECT_EQ(asFrame->get_Content(content.put()), E_POINTER);
    frame.content = &drawing.add();
    EXPECT_EQ(asFrame->get_Content(content.put()), S_OK);
    EXPECT_EQ(getProxiedObject<Shape>(content.get()), frame.content);
    // The content is a plain shape, so asking for a Frame gives null instead of a wrong cast; an
    // object that is no proxy gives null as well.
    EXPECT_EQ(getProxiedObject<Frame>(content.get()), nullptr);
    EXPECT_EQ(getProxiedObject(makeComObject<Sink>(nullptr).get()), nullptr);
}

TEST_F(Proxies, ACollectionFindsItsItemsOnEveryCall)
{
    drawing.add();
    Shape& second = drawing.add();
    const ComPtr<IShapes> shapes = makeComObject<Shapes>(drawing);
    EXPECT_EQ(drawing.references, 2u);

    ComPtr<IShape> shape;
    EXPECT_EQ(shapes->get_Item(Variant(0), shape.put()), DISP_E_BADINDEX);
    EXPECT_EQ(shapes->get_Item(Variant(3), shape.put()), DISP_E_BADINDEX);
    // A floating-point index is refused even when it is a whole number, whereas a short is
    // accepted like a long.
    EXPECT_EQ(shapes->get_Item(Variant(1.0), shape.put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(shapes->get_Item(Variant(short{2}), shape.put()), S_OK);
    EXPECT_EQ(getProxiedObject(shape.get()), &second);

    drawing.add();
    LONG count = 0;
    EXPECT_EQ(shapes->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
}

TEST_F(Proxies, EnumerationEndsWithTheItemsAndCopiesStartAgain)
{
    Shape& first = drawing.add();
    drawing.add();
    drawing.add();
    ComPtr<IUnknown> unknown;
    // The collection is a temporary that the test lets go at the end of this statement, so the
    // enumerator has to keep what it needs alive by itself.
    ASSERT_EQ(makeComObject<Shapes>(drawing)->get__NewEnum(unknown.put()), S_OK);
    const ComPtr<IEnumVARIANT> enumerator = unknown.as<IEnumVARIANT>();

    Variant items[4];
    ULONG fetched = 0;
    // Only a request for a single item may leave out the count of items fetched.
    EXPECT_EQ(enumerator->Next(2, items, nullptr), E_INVALIDARG);
    EXPECT_EQ(enumerator->Skip(3), S_OK);
    // The enumerator stands past three items when the drawing shrinks to two, so its position lies
    // beyond the end. It has to report the end there and not reach for an item.
    drawing.shapes.pop_back();
    EXPECT_EQ(enumerator->Next(1, items, nullptr), S_FALSE);
    EXPECT_EQ(enumerator->Skip(1), S_FALSE);

    ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(enumerator->Clone(clone.put()), S_OK);
    // The copy starts at the first item, not where its source stands: four items are asked for,
    // the two that remain are fetched, and S_FALSE reports the shortfall.
    EXPECT_EQ(clone->Next(4, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(getProxiedObject(getDispatchFromVariant(items[0])), &first);
    EXPECT_TRUE(items[2].isEmpty());
}

TEST_F(Proxies, SinksAreCalledInOrderAndMayDisconnectMeanwhile)
{
    Shape& shape = drawing.add();
    const ComPtr<IDispatch> source = shape.getProxyDispatch();
    std::vector<int> calls;
    DWORD cookies[3] = {};
    const auto leaving = makeComObject<Sink>([&] {
        calls.push_back(1);
        // Disconnects the sink while it is being called. The cookie is captured by reference
        // because it is only known once the sink is connected below.
        return unadviseConnection(*source, cookies[0]);
    });
    const auto refusing = makeComObject<Sink>([&] {
        calls.push_back(2);
        return S_FALSE;
    });
    EXPECT_EQ(adviseConnection(*source, source.get(), cookies[0]), E_NOINTERFACE);
    ASSERT_EQ(adviseConnection(*source, leaving.get(), cookies[0]), S_OK);
    ASSERT_EQ(adviseConnection(*source, refusing.get(), cookies[1]), S_OK);
    ASSERT_EQ(adviseConnection(*source, refusing.get(), cookies[2]), S_OK);
    // Connecting the same sink twice gives the same cookie, but takes up two of the three places.
    EXPECT_EQ(cookies[1], cookies[2]);
    DWORD refused = 0;
    EXPECT_EQ(adviseConnection(*source, leaving.get(), refused), CONNECT_E_ADVISELIMIT);

    auto& sinks = static_cast<ShapeProxy*>(shape.getProxy())->sinks;
    const auto changed = [](IPropertyNotifySink& sink) { return sink.OnChanged(0); };
    EXPECT_EQ(sinks.fire(changed), S_FALSE);
    EXPECT_EQ(sinks.fireUntilFailure(changed), S_OK);
    // The leaving sink appears once although two rounds were fired, so it was gone by the second.
    // S_FALSE is handed back by fire, while fireUntilFailure answers S_OK.
    EXPECT_THAT(calls, ElementsAre(1, 2, 2, 2));
    EXPECT_EQ(unadviseConnection(*source, cookies[0]), CONNECT_E_NOCONNECTION);

    ComPtr<IEnumConnectionPoints> points;
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(source.as<IConnectionPointContainer>()->EnumConnectionPoints(points.put()), S_OK);
    EXPECT_EQ(points->Next(1, point.put(), nullptr), S_OK);
    EXPECT_EQ(point.get(), &sinks);
}

TEST_F(Proxies, ACopyTakesTheStoredNameOnlyIfItIsFree)
{
    Shape& original = drawing.add();
    ASSERT_TRUE(original.uniqueName().setName(L"Logo"));
    CSMemFile file;
    CSArchive out(file, ArchiveMode::store);
    // The name is written into the archive itself here, since this archive was opened without a
    // document that could hold a side archive.
    ASSERT_OK(original.writeName(out));
    EXPECT_EQ(original.serialize(out), Status::memoryFull) << "there is no side archive to store into";
    ASSERT_OK(out.close());

    Drawing other;
    // Both copies read the same stored name, hence the seek back to 0. In the first drawing Logo
    // is taken, so the copy keeps its generated name; in the other it is free and is adopted. The
    // lookup of LOGO shows that case does not matter.
    for (Shape* copy : {&drawing.add(), &other.add()}) {
        ASSERT_OK(file.seekTo(0));
        CSArchive in(file, ArchiveMode::load);
        EXPECT_OK(copy->serialize(in));
        EXPECT_OK(copy->readName(in));
    }
    EXPECT_EQ(drawing.shapes[1]->getName(), L"Shape1");
    EXPECT_EQ(CSNamedObjectWithProxy::bearerOf(other.names.lookup(L"LOGO")), other.shapes[0].get());
}

TEST_F(Proxies, NamesAreKeptInASideArchiveOfTheDocument)
{
    test::MemoryStreamDocument document;
    CSOleStreamFile file;
    ASSERT_OK(file.createStream(*document.storage, L"Contents"));
    Shape& original = drawing.add();
    original.setNameNumber(7);
    CSArchive out(file, ArchiveMode::store, document);
    ASSERT_OK(original.serialize(out));
    ASSERT_OK(out.close());
    // The main stream stays empty: the name and its number go to the side stream alone.
    EXPECT_EQ(file.getLength(), 0u);

    std::unique_ptr<CSOleStreamFile> side;
    ASSERT_OK(openStorageStream(*document.storage, L"Contents SS 257l", side));
    std::vector<std::byte> bytes(side->getLength());
    ASSERT_OK(side->readExactly(bytes.data(), bytes.size()));
    EXPECT_TRUE(test::hasBytes(bytes, "FF FEFF 06 'S'00 'h'00 'a'00 'p'00 'e'00 '1'00  07000000"));
    // Closes the side stream before loading opens it again, as streams of a compound file are
    // opened for exclusive use.
    side.reset();

    // Tells the loading archive which side stream to look for; 257 is the number in the stream
    // name opened above.
    document.slipStreamIds = {257};
    Drawing other;
    Shape& loaded = other.add();
    // No seek is needed before loading, since nothing was written to the main stream.
    CSArchive in(file, ArchiveMode::load, document);
    ASSERT_OK(loaded.serialize(in));
    EXPECT_EQ(loaded.getNameNumber(), 7);
    EXPECT_EQ(other.names.lookup(L"Shape1"), &loaded.uniqueName());
}

} // namespace
} // namespace zentyr
