// A report to put objects in, and the trips that an object makes through its stored forms.
#pragma once

#include "framework/DataObject.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {

/// Stands in for a cross-tab.
class FakeGrid final : public RDReportObject
{
public:
    explicit FakeGrid(RDSection& section) : RDReportObject(&section) {}

    const ObjectKindRow& kind() const override { return ObjectKinds::crossTab; }
    bool resizeContainedObject(RDReportObject& object, const TwipsRect& rect) override
    {
        object.setWidth(rect.width() / 2);
        return true;
    }
};

class ObjectFixture : public testing::Test
{
protected:
    TestReport report;
    RDSection& detail = report.detail();
    RDSection& pageHeader = report.section(AreaPairKind::page);

    RDTextObject& placeText(std::wstring_view text, const TwipsRect& rect = TestReport::someRect)
    {
        return report.place(RDTextObject::createTextObject(detail, text), detail, rect);
    }

    std::vector<std::byte> recordsOf(const CSObject& object)
    {
        const auto write = [&](CSRecordStream& stream) { return object.writeRecords(stream); };
        return storedRecords(write, contentsRecordOptions, report.document.get());
    }

    Status readObject(std::span<const std::byte> bytes, std::unique_ptr<RDReportObject>& object)
    {
        const auto read = [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, detail, object); };
        return loadRecords(bytes, read, report.document.get());
    }

    static std::vector<std::byte> pageRecordOf(RDReportObject& object)
    {
        return storedRecords([&](CSRecordStream& stream) { return object.writePageRecord(stream); });
    }

    /// Null, and a failure of the test, if the object does not arrive as one of its own class.
    template <class Object>
    static std::unique_ptr<Object> copyAndPaste(const Object& object, RDSection& section)
    {
        const ComPtr<DataObject> data = makeComObject<DataObject>();
        EXPECT_OK(copyToClipboard(object, *data));
        std::unique_ptr<RDReportObject> pasted;
        EXPECT_OK(createFromClipboardData(*data, section, pasted));
        return objectCast<Object>(std::move(pasted));
    }
};

/// The object at that place of a section, which must be of that class.
template <class Object>
Object& objectAt(const RDSection& section, std::size_t index = 0)
{
    if (auto* object = objectCast<Object>(section.getObjectAt(index)))
        return *object;
    throw std::runtime_error("The section has no such object.");
}

} // namespace zentyr::test
