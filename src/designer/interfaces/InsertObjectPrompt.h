// The Insert Object dialog, in which the user chooses the OLE object of a new OLE object: a new object of one of the
// classes that the system lists as insertable, or the object that a file holds, embedded or linked, shown as its
// content or as an icon. The prompt carries the choice back; the object is made from it afterwards
// (createChosenObject), so that a choice that cannot be made is told apart from a dialog that was cancelled.
//
//     InsertObjectPrompt prompt;
//     RETURN_IF_ERROR(promptUser(prompt));
//     if (!createChosenObject(prompt, item)) ... // the class or the file could not make an object
#pragma once

#include "framework/Handles.h"
#include "support/user/UserInterface.h"

#include <string>

namespace zentyr {

class OleClientItem;

namespace detail {
inline void freeMetafilePicture(HGLOBAL block)
{
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block))) {
        DeleteMetaFile(picture->hMF);
        GlobalUnlock(block);
    }
    GlobalFree(block);
}
} // namespace detail

/// A CF_METAFILEPICT block in global memory, with the metafile that it holds.
using MetafilePicture = UniqueHandle<HGLOBAL, detail::freeMetafilePicture>;

/// Where the chosen object comes from.
enum class InsertedObjectSource { newObject, file };

struct InsertObjectPrompt final : UserPrompt
{
    std::string_view subject() const override { return "the Insert Object dialog"; }
    bool hasDialog() const override { return true; }

    // The answer. The dialog opens on a new object.
    InsertedObjectSource source = InsertedObjectSource::newObject;
    CLSID classId = CLSID_NULL; ///< Of a new object.
    std::wstring path;          ///< Of an object from a file.
    bool link = false;          ///< The file's object is linked rather than embedded.
    MetafilePicture icon;       ///< The icon that the object is shown as; empty to show its content.
};

/// Makes the chosen object in the item, which is empty until then. False leaves it empty, with the cause as its last
/// error.
bool createChosenObject(const InsertObjectPrompt& choice, OleClientItem& item);

} // namespace zentyr
