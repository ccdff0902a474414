/*
 * Asks the user for the XML export's options and packs the answer into an option block. The
 * bindings tie each control to a member of XmlSettings, the shared dialog runner works on those
 * settings, and a block is made from them only when the user confirms.
 */
#include "companions/export/xml/XmlOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/xml/XmlOptionsIds.h"
#include "interfaces/ExportOptionBlocks.h"

namespace zentyr {
namespace {

struct XmlSettings
{
    std::wstring fileName;
    // Several files are allowed until the user says otherwise, as in the export options.
    bool multipleFiles = true;
};

constexpr DialogBinding<XmlSettings> xmlOptionRows[] = {
    {.control = xmlFileNameEdit, .text = &XmlSettings::fileName},
    {.control = xmlMultipleFilesCheck, .flag = &XmlSettings::multipleFiles},
};

} // namespace

OptionsAnswer askXmlOptions(HWND parent, OwnedOptionBlock& chosen, std::wstring& error)
{
    XmlSettings settings;
    const OptionsAnswer answer =
        runBoundOptionsDialog(parent, xmlOptionsDialog, L"XML Export Options", xmlOptionRows, nullptr, settings, error);
    if (answer == OptionsAnswer::chosen) {
        // The fixed part of the block; blockWithText joins it with the file name in one
        // allocation, which is why the deleter releases raw memory with ::operator delete.
        ExportXmlOptions prototype;
        prototype.allowMultipleFiles = settings.multipleFiles ? 1 : 0;
        chosen = OwnedOptionBlock(blockWithText(settings.fileName.c_str(), settings.fileName.size(), prototype),
                                  [](ExportOptionBlock* block) { ::operator delete(block); });
    }
    return answer;
}

} // namespace zentyr
