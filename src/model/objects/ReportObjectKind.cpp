// What a report object's kind says of it: each test is a question to the kind's row.
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {

// The row of an object that has no kind of its own. All the tests below reach their row through
// kind(), so a class that supplies another row changes every answer at once and need not replace
// the single tests.
const ObjectKindRow& RDReportObject::kind() const
{
    return ObjectKinds::plain;
}

bool RDReportObject::isField() const
{
    // A test by family can hold for several kinds, whereas the tests that use `is` ask for a
    // single kind.
    return kind().family == KindFamily::field;
}

bool RDReportObject::isText() const
{
    return kind().family == KindFamily::text;
}

bool RDReportObject::isFieldHeading() const
{
    return kind().is(ObjectKind::fieldHeading);
}

bool RDReportObject::isDrawing() const
{
    return kind().family == KindFamily::drawing;
}

bool RDReportObject::isLine() const
{
    return kind().is(ObjectKind::line);
}

bool RDReportObject::isBox() const
{
    return kind().is(ObjectKind::box);
}

bool RDReportObject::isSubreport() const
{
    return kind().is(ObjectKind::subreport);
}

bool RDReportObject::isGrid() const
{
    return kind().family == KindFamily::grid;
}

bool RDReportObject::isCrossTab() const
{
    return kind().is(ObjectKind::crossTab);
}

bool RDReportObject::isAnalysisObject() const
{
    return kind().family == KindFamily::analysis;
}

bool RDReportObject::isChart() const
{
    return kind().is(ObjectKind::chart);
}

bool RDReportObject::isMap() const
{
    return kind().is(ObjectKind::map);
}

bool RDReportObject::isFieldInCrossTab() const
{
    return kind().is(ObjectKind::fieldInCrossTab);
}

bool RDReportObject::isGridLike() const
{
    // This is a trait of its own and is not derived from the family, so isGridLike and isGrid may
    // give different answers.
    return kind().traits.gridLike;
}

bool RDReportObject::isTransferable() const
{
    return kind().traits.transferable;
}

bool RDReportObject::canSpanSections() const
{
    return kind().traits.spansSections;
}

std::optional<CLSID> RDReportObject::getClassId() const
{
    // The row holds a pointer, which is null for a kind without a class. The caller gets a copy of
    // the value.
    if (const CLSID* classId = kind().classId)
        return *classId;
    return std::nullopt;
}

std::wstring RDReportObject::getBaseName() const
{
    return std::wstring(kind().baseName);
}

std::uint16_t RDReportObject::getNameKey() const
{
    return kind().nameKey;
}

} // namespace zentyr
