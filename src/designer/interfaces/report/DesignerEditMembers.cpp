/*
 * Answers what can be undone or redone from the document's history, and turns the host's edits of
 * report objects into commands. Moves and resizes take effect late: each becomes a command that
 * waits in m_openGroup, and S_OK for one of them means only that its arguments were accepted. A
 * deletion does not wait and is run as a command of its own. History members go through main(),
 * while the edit commands are built on m_document.
 */
#include "designer/interfaces/report/DesignerEditMembers.h"

#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDObjectBatchCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/interfaces/ObjectSelection.h"
#include "document/RDReportDocument.h"
#include "model/objects/RDReportObject.h"
#include "support/com/CSProxy.h"
#include "support/com/EnumArgument.h"

namespace zentyr {

DesignerEditMembers::DesignerEditMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment)
    : DesignerMembers(document, environment)
{}

// Defined here because the header only declares RDObjectBatchCommand, and the unique_ptr that
// holds it needs the complete type to delete it. Defaulting this in the header would break files
// that include only the header.
DesignerEditMembers::~DesignerEditMembers() = default;

HRESULT DesignerEditMembers::canUndo(VARIANT_BOOL* can, BSTR* name)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Both pointers are required, even from a host that wants only the flag. The name is
        // cleared before the history is asked, so it is null when there is nothing to undo.
        if (!can || !name)
            return E_POINTER;
        *name = nullptr;
        // An empty optional means that nothing can be undone: the host gets no, a null name and
        // S_OK.
        const auto next = main().history().getUndoName();
        *can = flag(next.has_value());
        return next ? copyStringToBstr(name, *next) : S_OK;
    });
}

HRESULT DesignerEditMembers::canRedo(VARIANT_BOOL* can, BSTR* name)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !name)
            return E_POINTER;
        *name = nullptr;
        const auto next = main().history().getRedoName();
        *can = flag(next.has_value());
        return next ? copyStringToBstr(name, *next) : S_OK;
    });
}

HRESULT DesignerEditMembers::canUndoEx(VARIANT_BOOL* can, VARIANT* names)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !names)
            return E_POINTER;
        *can = no;
        // The flag starts as no and turns to yes only after the names are handed over, so a
        // failure in between leaves it at no. With an empty history the names argument is not
        // written at all.
        const std::vector<std::wstring> list = main().history().getUndoNames();
        if (list.empty())
            return S_OK;
        RETURN_IF_FAILED(returnTexts(list, names));
        *can = yes;
        return S_OK;
    });
}

HRESULT DesignerEditMembers::canRedoEx(VARIANT_BOOL* can, VARIANT* names)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !names)
            return E_POINTER;
        *can = no;
        // The order is that of canUndoEx: a host should read the names only when the flag says
        // yes.
        const std::vector<std::wstring> list = main().history().getRedoNames();
        if (list.empty())
            return S_OK;
        RETURN_IF_FAILED(returnTexts(list, names));
        *can = yes;
        return S_OK;
    });
}

HRESULT DesignerEditMembers::performUndo()
{
    return call([&](RDReportDefinition&) { return fromStatus(main().undo()); });
}

HRESULT DesignerEditMembers::performRedo()
{
    return call([&](RDReportDefinition&) { return fromStatus(main().redo()); });
}

HRESULT DesignerEditMembers::performUndoEx(LONG count)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Steps run one at a time and earlier ones are not rolled back: with a count of 5 and a
        // failure at the third, two stay undone. A count of zero or less does nothing and returns
        // S_OK.
        for (LONG done = 0; done < count; ++done)
            if (const HRESULT result = performUndo(); result != S_OK)
                return result;
        return S_OK;
    });
}

HRESULT DesignerEditMembers::performRedoEx(LONG count)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The comparison is with S_OK and not with failure, so a success code such as S_FALSE also
        // ends the loop and is returned to the host.
        for (LONG done = 0; done < count; ++done)
            if (const HRESULT result = performRedo(); result != S_OK)
                return result;
        return S_OK;
    });
}

HRESULT DesignerEditMembers::startChangingReportObjects(const ZTChangeObjectType& type)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The number is checked against the two accepted kinds before it is cast to
        // ObjectBatchKind. A refused kind returns before m_openGroup is touched, so a group
        // already open goes on collecting.
        const std::int32_t kind = enumArgument(type);
        if (kind != ztMoveReportObject && kind != ztResizeReportObject)
            return E_OUTOFMEMORY; // as hosts have always been told
        // A batch still open is dropped with what it collected.
        m_openGroup = std::make_unique<RDObjectBatchCommand>(&m_document, static_cast<ObjectBatchKind>(kind));
        return S_OK;
    });
}

HRESULT DesignerEditMembers::endChangingReportObjects()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Ending without a start is no error, so a host may call this unconditionally.
        if (!m_openGroup)
            return S_OK;
        // The exchange empties m_openGroup before the command runs. The group is therefore closed
        // whatever runConfirmed returns, and further moves need a new start.
        return runConfirmed(std::exchange(m_openGroup, nullptr));
    });
}

// Takes ownership in both cases: the command goes to the group or is destroyed on return. The host
// gets S_OK either way.
HRESULT DesignerEditMembers::collect(std::unique_ptr<CSCommand> command)
{
    // A move outside a started change has no effect: the command goes unrun.
    if (m_openGroup)
        m_openGroup->add(std::move(command));
    return S_OK;
}

// A move within the section is expressed as a resize, with the rectangle rebuilt from the new
// corner and the old size. An object 300 wide and 200 high moved to (100, 50) gets the rectangle
// (100, 50, 400, 250).
HRESULT DesignerEditMembers::moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y,
                                                 ISection* endSection, LONG endX, LONG endY)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        const RDSection* to = sectionOf(section);
        if (!target || !to)
            return E_INVALIDARG;
        // The end section is optional, unlike the object and its section. Without it endX and endY
        // are ignored and a zero point is passed on.
        const RDSection* end = sectionOf(endSection);
        const TwipsPoint endPoint = end ? TwipsPoint{endX, endY} : TwipsPoint{};
        // Within its own section the object keeps its size; into another it moves with its end.
        if (isTheSectionsOwn(*target, to))
            return collect(std::make_unique<RDResizeObjectCommand>(
                m_document, *target,
                ResizeRequest{.rect = {x, y, x + target->getWidth(), y + target->getHeight()},
                              .endSection = end,
                              .end = endPoint}));
        // The request for another section carries only the new corner and the end, with no right
        // or bottom edge.
        return collect(std::make_unique<RDMoveObjectCommand>(
            m_document, *target, MoveRequest{.section = to, .to = {x, y}, .endSection = end, .end = endPoint}));
    });
}

HRESULT DesignerEditMembers::resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right, LONG bottom,
                                                   ISection* section, ISection* endSection, LONG endX, LONG endY)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        if (!target)
            return E_INVALIDARG;
        // The section may be missing here, and the call is then a plain resize. When a drawing
        // does change section, right and bottom are not passed on, so its extent has to come from
        // the end section and end point.
        const RDSection* to = sectionOf(section);
        const RDSection* end = sectionOf(endSection);
        const TwipsPoint endPoint = end ? TwipsPoint{endX, endY} : TwipsPoint{};
        // Only a line or box can end up in another section by a resize.
        if (target->isDrawing() && to && !isTheSectionsOwn(*target, to))
            return collect(std::make_unique<RDMoveObjectCommand>(
                m_document, *target,
                MoveRequest{.section = to, .to = {left, top}, .endSection = end, .end = endPoint}));
        // An object that is no drawing also lands here when the host names another section: that
        // section is ignored and only the rectangle and end count.
        return collect(std::make_unique<RDResizeObjectCommand>(
            m_document, *target,
            ResizeRequest{.rect = {left, top, right, bottom}, .endSection = end, .end = endPoint}));
    });
}

HRESULT DesignerEditMembers::deleteReportObjects(VARIANT list)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        // The whole selection is read before a command exists, so a list that cannot be read
        // deletes nothing.
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        // This does not touch m_openGroup: a group that is open stays open and keeps what it
        // collected.
        return runConfirmed(std::make_unique<RDClearObjectsCommand>(m_document, std::move(objects)));
    });
}

} // namespace zentyr
