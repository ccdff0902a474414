// ExportPictureAnswers answers a record export's questions for the picture of an object at the current record, as a
// packed device-independent bitmap in new movable global memory, which the module then owns: a database picture's
// value drawn at the object's size, or an embedded item's own bitmap or its presentation. Each kind of picture is a
// row of one table, found by the object's picture kind (ExportPictureKind, which the export model's picture records
// carry too); a kind of picture that draws itself needs no row, and gives its object's own picture. A chart is
// formatted for the record as a page formats it and drawn at its size; maps are not built yet.
//
// The export engine owns one over its record scope; the callback table calls it. The checked form of the question
// also reports the failure on the report, as the pages do.
//
//     ExportPictureAnswers pictures(scope);
//     HANDLE bitmap = nullptr;
//     RETURN_IF_CALLBACK_FAILED(pictures.getObjectPictureChecked(object, &bitmap));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportRecordScope.h"
#include "interfaces/ExportRecords.h"
#include "support/Status.h"

#include <windows.h>

namespace zentyr {

class RDGraphicObject;
class RDReportObject;

class ExportPictureAnswers
{
public:
    explicit ExportPictureAnswers(const ExportRecordScope& scope) : m_scope(scope) {}
    ExportPictureAnswers(const ExportPictureAnswers&) = delete;
    ExportPictureAnswers& operator=(const ExportPictureAnswers&) = delete;

    /// The picture of a picture record of a band.
    CallbackResult getObjectPicture(const PictureRecord* picture, HANDLE* handle);
    /// The picture of any object record; a failure is also reported on the report.
    CallbackResult getObjectPictureChecked(const ObjectRecord* object, HANDLE* handle);

    /// How one kind of picture is made into `bitmap`; a failure is on the error chain.
    using Maker = Status (ExportPictureAnswers::*)(const RDReportObject& object, HANDLE& bitmap);
    struct Row
    {
        ExportPictureKind kind;
        Maker make;
        /// The picture is the value of the object's field, so an object without one is refused.
        bool readsField;
    };

private:
    CallbackResult pictureOf(const RDReportObject& object, HANDLE* handle, bool reportFailure);
    Status databasePicture(const RDReportObject& object, HANDLE& bitmap);
    Status embeddedPicture(const RDReportObject& object, HANDLE& bitmap);
    Status chartPicture(const RDReportObject& object, HANDLE& bitmap);
    Status mapPicture(const RDReportObject& object, HANDLE& bitmap);
    /// A chart or map formatted for the current record and drawn as a bitmap.
    Status analysisPicture(const RDReportObject& object, HANDLE& bitmap);
    Status ownPicture(const RDGraphicObject& object, HANDLE& bitmap);

    static const Row rows[];
    const ExportRecordScope& m_scope;
};

} // namespace zentyr
