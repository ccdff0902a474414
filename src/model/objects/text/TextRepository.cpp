// What a text object and its paragraphs exchange with a text of the repository.
#include "formats/object/ExternalProperties.h"
#include "interfaces/RepositoryObjects.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDParagraph.h"

namespace zentyr {
namespace {

/// A text without a format of its own leaves the options as they are.
HRESULT importOptions(IExternalTextObject& source, RDTextObjectOptions& options)
{
    ComPtr<IExternalTextFormat> format;
    if (FAILED(source.get_TextFormat(format.put())) || !format)
        return S_OK;
    RETURN_IF_FAILED(getExternal(format, &IExternalTextFormat::get_SuppressIfDuplicated, options.suppressIfDuplicated));
    return getExternal(format, &IExternalTextFormat::get_SuppressBlankLines, options.suppressEmbeddedFieldBlankLines);
}

// A target without a format first receives a new one, so that the two flags can be set through the
// same pointer in both cases.
HRESULT exportOptions(const RDTextObjectOptions& options, IExternalTextObject& target)
{
    ComPtr<IExternalTextFormat> format;
    if (FAILED(target.get_TextFormat(format.put())) || !format) {
        RETURN_IF_FAILED(format.createInstance(ExternalClass::textFormat, externalClassContext));
        RETURN_IF_FAILED(target.put_TextFormat(format.get()));
    }
    RETURN_IF_FAILED(format->put_SuppressIfDuplicated(toExternalFlag(options.suppressIfDuplicated)));
    return format->put_SuppressBlankLines(toExternalFlag(options.suppressEmbeddedFieldBlankLines));
}

} // namespace

// The paragraphs

HRESULT RDParagraphList::importParagraphs(IUnknown* text, RDReportDefinition& report)
{
    // Paragraphs are matched by index: existing ones are updated in place, further ones appended
    // and leftovers cut off. With three here and two in the source, the first two are updated and
    // the third is removed.
    ComPtr<IExternalTextObject> source;
    ComPtr<IExternalParagraphs> items;
    RETURN_IF_FAILED(queryExternal(text, source));
    RETURN_IF_FAILED(source->get_Paragraphs(items.put()));
    // A source without a collection leaves the paragraphs alone, whereas a collection with a count
    // of 0 removes them all at the end.
    if (!items)
        return S_OK;

    LONG count = 0;
    RETURN_IF_FAILED(items->get_Count(&count));
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IUnknown> item;
        // An item that cannot be fetched is passed over, and a paragraph that already stands at
        // its index stays as it is.
        if (FAILED(items->get_Item(index, item.put())) || !item)
            continue;
        if (RDParagraph* existing = getParagraph(static_cast<std::size_t>(index))) {
            RETURN_IF_FAILED(existing->importFromModel(item.get()));
            continue;
        }
        // The new paragraph joins the list after its import has succeeded, so a failure does not
        // leave a half-filled one behind.
        auto paragraph = std::make_unique<RDParagraph>(&report);
        RETURN_IF_FAILED(paragraph->importFromModel(item.get()));
        appendParagraph(std::move(paragraph));
    }
    // A negative count would turn into a huge size in the cast and cut nothing, so it is raised to
    // 0 first.
    truncate(static_cast<std::size_t>(std::max<LONG>(count, 0)));
    return S_OK;
}

HRESULT RDParagraphList::exportParagraphs(IUnknown* text) const
{
    ComPtr<IExternalTextObject> target;
    RETURN_IF_FAILED(queryExternal(text, target));
    // An empty list does not clear the target, which keeps the paragraphs it has.
    if (m_paragraphs.empty())
        return S_OK;

    ComPtr<IExternalParagraphs> items;
    RETURN_IF_FAILED(items.createInstance(ExternalClass::paragraphs, externalClassContext));
    for (const auto& paragraph : m_paragraphs) {
        ComPtr<IExternalParagraph> item;
        RETURN_IF_FAILED(item.createInstance(ExternalClass::paragraph, externalClassContext));
        RETURN_IF_FAILED(paragraph->exportToModel(item.get()));
        RETURN_IF_FAILED(items->Add(item.get()));
    }
    // The collection is handed over once it is complete, so a failure in the loop leaves the
    // target's paragraphs untouched.
    return target->put_Paragraphs(items.get());
}

// The object

HRESULT RDTextObject::getRepositoryClassId(CLSID& classId) const
{
    classId = ExternalClass::textObject;
    return S_OK;
}

HRESULT RDTextObject::applyRepositoryObject(IUnknown* metadata, bool isNewObject)
{
    ComPtr<IExternalTextObject> source;
    RETURN_IF_FAILED(queryExternal(metadata, source));
    RETURN_IF_FAILED(RDReportObject::applyRepositoryObject(metadata, isNewObject));
    // A repository that does not know the limit leaves ours.
    getExternal(source, &IExternalTextObject::get_MaxNumberOfLines, m_settings.maxNumberOfLines);

    // The old layout no longer fits once the import starts. The new one is made at the end, when
    // both the paragraphs and the options are in place.
    m_layout.reset();
    if (m_content) {
        RETURN_IF_FAILED(m_content->importParagraphs(metadata, *getReportDefinition()));
    } else {
        // The new list is filled before the object gets it, so a failed import leaves the object
        // without content, as it was. Existing content is instead changed in place above.
        const RefPtr<RDParagraphList> content = makeRef<RDParagraphList>();
        if (FAILED(content->importParagraphs(metadata, *getReportDefinition())))
            return E_FAIL;
        setContent(content.get());
    }

    // Starting from the present options keeps the line limit, which importOptions does not read,
    // and both flags if the source has no format.
    RDTextObjectOptions options = getOptions();
    RETURN_IF_FAILED(importOptions(*source, options));
    setOptions(options);
    refreshTextLayout();
    return S_OK;
}

HRESULT RDTextObject::fillRepositoryObject(IUnknown* metadata) const
{
    if (!metadata)
        return E_INVALIDARG;
    const ComPtr<IExternalTextObject> target = queryInterface<IExternalTextObject>(metadata);
    // Metadata of another type counts as success, and nothing is written to it, not even the
    // properties of the base class.
    if (!target)
        return S_OK;

    RETURN_IF_FAILED(target->put_MaxNumberOfLines(m_settings.maxNumberOfLines));
    RETURN_IF_FAILED(RDReportObject::fillRepositoryObject(metadata));
    // Without content the target's paragraphs are not touched, but the options are still exported.
    if (m_content)
        RETURN_IF_FAILED(m_content->exportParagraphs(metadata));
    return exportOptions(getOptions(), *target);
}

} // namespace zentyr
