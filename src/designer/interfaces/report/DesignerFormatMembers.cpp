/*
 * Formats the objects that a host passes as a list, and lists the faces and sizes for a toolbar's
 * font boxes. The members that change a font or an alignment directly read the list with
 * readObjectSelection, build one command for the whole selection and hand it to runConfirmed. The
 * remaining formatting members fill a dialog request or call openDialog, and leave the change to
 * the dialog. The two font lists come from a printer's device context, so they follow the printer.
 */
#include "designer/interfaces/report/DesignerFormatMembers.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/HighlightingCommands.h"
#include "designer/commands/format/RDAlignmentCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/FontLists.h"
#include "designer/interfaces/ObjectSelection.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "support/com/EnumArgument.h"

namespace zentyr {

HRESULT DesignerFormatMembers::formatReportObjects(VARIANT list, UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The list is read straight into the request, so the dialog works on the very objects that
        // were checked for emptiness.
        DesignerDialogRequest request(m_document, ownerWindow(window));
        RETURN_IF_FAILED(readObjectSelection(list, request.objects));
        // An empty selection answers success: no dialog opens and the views are not told.
        if (request.objects.empty())
            return S_OK;
        // The Format Editor chooses its sheet by the kinds of the selection, and merges their formats.
        RETURN_IF_FAILED(fromStatus(openDesignerDialog(DialogId::formatObjects, request)));
        // A failing dialog has already returned above, so the views are told only after it has
        // answered success.
        m_document.updateViews(objectsFormatted);
        return S_OK;
    });
}

HRESULT DesignerFormatMembers::changeMultipleObjectFont(VARIANT list, IDispatch* font)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        if (!font)
            return E_POINTER;
        // QueryInterface hands over a reference, which the ComPtr releases on every way out of the
        // body.
        ComPtr<IFont> standardFont;
        RETURN_IF_FAILED(font->QueryInterface(IID_IFont, standardFont.putVoid()));
        // The main document's font manager is asked, even when m_document is a subreport.
        const RDReportDefinition* main = m_document.getMainDocument().getReportDefinition();
        FontManager* fonts = main ? main->getFontManager() : nullptr;
        // No definition, no manager and no font found all end as null here, and the host gets
        // E_OUTOFMEMORY for each of them.
        const LogicalFont* shared = fonts ? fonts->getFontForOleFont(*standardFont) : nullptr;
        if (!shared)
            return E_OUTOFMEMORY;
        // Each object keeps its own colour.
        return runConfirmed(
            std::make_unique<RDChangeFontGroupCommand>(m_document, std::move(objects), shared->getCharFormat()));
    });
}

HRESULT DesignerFormatMembers::changeMultipleObjectAlignment(VARIANT list, const ZTAlignment& alignment)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        if (alignment < ztDefaultAlign || alignment > ztJustified)
            return E_INVALIDARG;
        // The cast keeps the number as it is, so HorizontalAlignment has to number its alignments
        // as ZTAlignment does.
        return runConfirmed(std::make_unique<RDAlignmentCommand>(m_document, std::move(objects),
                                                                 static_cast<HorizontalAlignment>(alignment)));
    });
}

// Calls the maker at most once, and only after the list has been read. The makers below rely on
// that, because they may move their captured values into the command.
HRESULT DesignerFormatMembers::runFontListCommand(const VARIANT& list, const FontListCommandMaker& make)
{
    std::vector<RDReportObject*> objects;
    RETURN_IF_FAILED(readObjectSelection(list, objects));
    // The command says that it can be undone no more than it can, so nobody is asked; it empties the history.
    return runConfirmed(make(std::move(objects)));
}

HRESULT DesignerFormatMembers::changeMultipleObjectFontName(VARIANT list, BSTR faceName)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // A copy of the host's text, which the command can keep after the call has returned and
        // the host has freed its string.
        std::wstring face(bstrView(faceName));
        if (face.empty())
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            // The face is captured by reference and moved out, which leaves it empty; a second
            // call of this maker would build a command without a name.
            return std::make_unique<RDObjectListFontNameCommand>(m_document, std::move(objects), std::move(face));
        });
    });
}

HRESULT DesignerFormatMembers::changeMultipleObjectFontSize(VARIANT list, short points)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Checked before the list is read: 0 or -8 points is refused whatever the selection holds.
        if (points <= 0)
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            return std::make_unique<RDObjectListFontSizeCommand>(m_document, std::move(objects), points);
        });
    });
}

HRESULT DesignerFormatMembers::changeMultipleObjectFontStyle(VARIANT list, const ZTChangeFontStyle& style,
                                                             VARIANT_BOOL on)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const std::int32_t given = enumArgument(style);
        // A call changes one style, switched on or off by the last argument; a number other than
        // these three is refused before the list is read.
        if (given != ztFontStyleBold && given != ztFontStyleItalic && given != ztFontStyleUnderline)
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            // Hosts write true as 1 or as -1, and the comparison with 0 takes both.
            return std::make_unique<RDObjectListFontStyleCommand>(m_document, std::move(objects),
                                                                  static_cast<FontStyleChange>(given), on != 0);
        });
    });
}

HRESULT DesignerFormatMembers::formatSections(ISection* section)
{
    return call([&](RDReportDefinition&) {
        // The interface passes no window here, so the request names no owner.
        DesignerDialogRequest request(m_document, nullptr);
        request.section = sectionOf(section);
        return fromStatus(openDesignerDialog(DialogId::sectionExpert, request));
    });
}

HRESULT DesignerFormatMembers::SetCssClass(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::cssClass, window); });
}

HRESULT DesignerFormatMembers::EnumFontFamilies(VARIANT* faces)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!faces)
            return E_POINTER;
        // The main report's printer decides, so a subreport offers the same faces as its main
        // report. The report's own printer is asked only when the main document has no definition.
        Printer* printer =
            main().getReportDefinition() ? main().getReportDefinition()->getPrinter() : report.getPrinter();
        // Without a usable printer the answer is success with the variant untouched, so a host has
        // to initialise it before the call.
        if (!printer || !printer->isValid())
            return S_OK;
        const std::vector<std::wstring> list = listFontFaces(printer->getDC().outputDc());
        return list.empty() ? S_OK : returnTexts(list, faces);
    });
}

HRESULT DesignerFormatMembers::EnumFontSizes(BSTR face, VARIANT* sizes)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!sizes)
            return E_POINTER;
        // The same choice of printer as in EnumFontFamilies, so that the sizes belong to the faces
        // listed there.
        Printer* printer =
            main().getReportDefinition() ? main().getReportDefinition()->getPrinter() : report.getPrinter();
        if (!printer || !printer->isValid())
            return S_OK;
        const std::vector<std::wstring> list = listFontSizes(printer->getDC().outputDc(), std::wstring(bstrView(face)));
        // A face for which no sizes are found also answers success and leaves the variant as it
        // came.
        return list.empty() ? S_OK : returnTexts(list, sizes);
    });
}

} // namespace zentyr
