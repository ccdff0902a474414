// What report objects do alike with each of their formats. A format has a design value, and while the section is being
// formatted may have a run-time copy, to which all changes then go.
#pragma once

#include "formats/ConditionalFormat.h"
#include "model/objects/RDReportObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

template <class Format>
std::unique_ptr<Format> copyOrDefault(const Format* format)
{
    return format ? std::make_unique<Format>(*format) : std::make_unique<Format>();
}

/// Ties a format's formulas to the object and to the field that it shows, and compiles them.
template <class Format>
Status attachFormat(RDReportObject& object, Format& format)
{
    return format.attachFormulasToOwner(&object, object.isField() ? object.getFieldDefinition() : nullptr);
}

/// A run-time copy goes on with the formulas that the object generated for the design format from its highlighting,
/// which a copy of a format does not take.
template <class Format>
void shareGeneratedFormulas(Format& runtime, const Format& design)
{
    if constexpr (requires { runtime.shareHighlightingFormulas(design); })
        runtime.shareHighlightingFormulas(design);
}

/// The one of the two that a change goes to now.
template <class Format>
Format& changeableFormat(RDReportObject& object, Format& design, RefPtr<Format>& runtime)
{
    if (!object.isBeingFormatted())
        return design;
    if (!runtime) {
        runtime = makeCountedFormat<Format>(design);
        shareGeneratedFormulas(*runtime, design);
    }
    return *runtime;
}

template <class Format>
void assignFormat(RDReportObject& object, Format& design, RefPtr<Format>& runtime, const Format& source)
{
    Format* target = &design;
    if (object.isBeingFormatted()) {
        // A new copy each time: the one before may still be lent to an instance that has been formatted with it.
        runtime = makeCountedFormat<Format>(source);
        shareGeneratedFormulas(*runtime, design);
        target = runtime.get();
    } else if (&source != &design) {
        design = source;
    }
    // A formula that does not compile stays, so that the user can mend it.
    ignoreStatus(attachFormat(object, *target));
}

/// Loads a format of an older report file. Where that has none, the default stays.
template <class Format>
Status loadLegacyFormat(CSArchive& archive, std::unique_ptr<Format>& format)
{
    std::unique_ptr<Format> loaded;
    RETURN_IF_ERROR(archive.readObject(loaded));
    if (loaded)
        format = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
