// The report that the report wizard works on, as its OLAP pages see it: the document, the cube that the wizard
// keeps in use while it refers to it, and the state of the report's OLAP grid. It offers two lookups in the report:
// its first OLAP grid, and the area pair of a grouping field. A main document stays open while the context refers to
// it: the context holds one of its references until it is released, and the document closes then if that was the last;
// a subreport's document belongs to its main report and is left alone.
//
//     WizardReportContext context(document);
//     if (RDOlapGridObject* grid = context.findFirstOlapGridObject())
//         RETURN_IF_ERROR(context.state().fillFromGrid(*grid));
#pragma once

#include "model/chart/RDOlapGridState.h"

namespace zentyr {

class RDAreaPair;
class RDFieldDefinition;
class RDOlapCubeInfo;
class RDOlapGridObject;
class RDReportDocument;

class WizardReportContext
{
public:
    explicit WizardReportContext(RDReportDocument& document);
    WizardReportContext(const WizardReportContext&) = delete;
    WizardReportContext& operator=(const WizardReportContext&) = delete;
    ~WizardReportContext() { release(); }

    RDReportDocument& document() const { return m_document; }
    RDOlapGridState& state() { return m_state; }

    /// Holds one use of the cube while the context refers to it, and lets go of the one it held.
    void setCountedObject(RDOlapCubeInfo* cube);
    RDOlapCubeInfo* countedObject() const { return m_cube; }
    /// Lets go of the cube, of the state and of the main document; once only, the destructor too releasing.
    void release();

    /// The first OLAP grid from the last section of the details back to the first section of the report, then on
    /// from there to the last; null without one.
    RDOlapGridObject* findFirstOlapGridObject() const;
    /// The first group whose condition is the field, in group order; else the report's area pair.
    RDAreaPair* findAreaPairForField(const RDFieldDefinition* field) const;

private:
    RDReportDocument& m_document;
    RDOlapCubeInfo* m_cube = nullptr;
    RDOlapGridState m_state;
    bool m_holdsDocument = false;
};

} // namespace zentyr
