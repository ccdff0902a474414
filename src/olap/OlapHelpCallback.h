// The report's answer to the engine's dialogs when the user asks them for help: the engine names a topic of its own,
// and the report shows its own help at the matching context. The cube info lends one to the engine for as long as the
// connection dialog is shown.
//
//     OlapHelpCallback help;
//     dialog->show(&help, &cancelled);   // Help in the dialog shows context 2010000008
#pragma once

#include "interfaces/olap/OlapEngine.h"

#include <cstdint>

namespace zentyr {

/// The help context of one of the engine's topics; every topic that the engine has none of its own for shows the
/// general one.
std::uint32_t olapHelpContextOf(long topic);

/// Lives as long as its owner keeps it: no count of references ends it.
class OlapHelpCallback final : public IOlapHelpCallback
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    /// Never below 0, and never the end of the object.
    ULONG STDMETHODCALLTYPE Release() override;
    /// Shows the help of the topic's context through the application; the second value means nothing here.
    HRESULT STDMETHODCALLTYPE HelpRequested(long topic, long reserved) override;

private:
    ULONG m_references = 0;
};

} // namespace zentyr
