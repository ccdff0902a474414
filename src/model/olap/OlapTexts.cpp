#include "model/olap/OlapTexts.h"

namespace zentyr {

Status storeOptionalText(CSArchive& archive, const OptionalText& text)
{
    RETURN_IF_ERROR(archive.write(asWord(!text.has_value())));
    return text ? archive.writeString(*text) : Status::ok;
}

Status loadOptionalText(CSArchive& archive, OptionalText& text)
{
    bool missing = false;
    RETURN_IF_ERROR(archive.read(asWord(missing)));
    if (missing) {
        text.reset();
        return Status::ok;
    }
    std::wstring loaded;
    RETURN_IF_ERROR(archive.readString(loaded));
    text = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
