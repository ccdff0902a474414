#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "support/objects/RuntimeClass.h"

#include <gtest/gtest.h>

#include <set>

namespace zentyr::test {
namespace {

/// Each class that archives name answers kind() with the row that names that class; the rows of kinds without a
/// class are those that are not built yet, and have no reader.
TEST(ObjectKinds, EachClassAnswersTheRowThatNamesIt)
{
    std::set<std::string_view> built;
    for (const ObjectKindRow* row : ObjectKinds::all()) {
        SCOPED_TRACE(row->className);
        const RuntimeClass* objectClass = RuntimeClass::find(row->className);
        if (!objectClass) {
            EXPECT_EQ(row->read, nullptr);
            continue;
        }
        std::unique_ptr<CSObject> made = objectClass->createObject();
        const auto* object = dynamic_cast<const RDReportObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(&object->kind(), row);
        built.insert(row->className);
    }
    EXPECT_EQ(built,
              (std::set<std::string_view>{"RDReportObject", "RDFieldObject", "RDFieldObjectInCrossTab", "RDTextObject",
                                          "RDFieldHeadingObject", "RDTextObjectInCrossTab", "RDLineObject",
                                          "RDBoxObject", "RDGraphicObject", "RDBlobFieldObject", "RDOleObject",
                                          "RDSubreportObject", "RDGridObject", "RDCrossTabObject", "RDChartObject",
                                          "RDMapObject", "RDOlapGridObject", "RDOlapGridSectionHeadingObject"}));
}

/// The clipboard tells kinds apart by their codes, so no two rows share one; only the bare base classes have none.
TEST(ObjectKinds, NoTwoKindsShareAClipboardCode)
{
    std::set<ObjectKind> codes;
    for (const ObjectKindRow* row : ObjectKinds::all()) {
        if (row->code != ObjectKind::plain)
            EXPECT_TRUE(codes.insert(row->code).second) << row->className;
    }
    EXPECT_EQ(codes.size(), 15u);
}

} // namespace
} // namespace zentyr::test
