#include "interfaces/ZentyrReports.h"
#include "model/objects/ObjectKinds.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The table of kinds names the type library's object kinds by number, since the model does not see the type library;
/// Kind answers them as they stand.
TEST(ObjectKindNumbers, AreTheTypeLibrarys)
{
    const std::pair<const ObjectKindRow&, ZTObjectKind> kinds[] = {
        {ObjectKinds::field, ztFieldObject},
        {ObjectKinds::fieldInCrossTab, ztFieldObject},
        {ObjectKinds::text, ztTextObject},
        {ObjectKinds::fieldHeading, ztTextObject},
        {ObjectKinds::textInCrossTab, ztTextObject},
        {ObjectKinds::line, ztLineObject},
        {ObjectKinds::box, ztBoxObject},
        {ObjectKinds::subreport, ztSubreportObject},
        {ObjectKinds::ole, ztOleObject},
        {ObjectKinds::chart, ztGraphObject},
        {ObjectKinds::crossTab, ztCrossTabObject},
        {ObjectKinds::blobField, ztBlobFieldObject},
        {ObjectKinds::map, ztMapObject},
        {ObjectKinds::olapGrid, ztOlapGridObject},
    };
    for (const auto& [row, number] : kinds)
        EXPECT_EQ(row.typeLibraryKind, number) << row.className;
    for (const ObjectKindRow* row : {&ObjectKinds::plain, &ObjectKinds::picture, &ObjectKinds::olapGridSectionHeading})
        EXPECT_EQ(row->typeLibraryKind, 0) << row->className;
}

} // namespace
} // namespace zentyr::test
