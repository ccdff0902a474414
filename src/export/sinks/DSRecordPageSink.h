// DSRecordPageSink is the page sink that the export-module sink is, so that the print and export job holds it as its
// current sink like any other: it formats no pages itself, and its exports reach pages through a page producer.
#pragma once

#include "export/sinks/DSPageSink.h"

namespace zentyr {

/// The sink that the export-module sink is: it formats no pages itself.
class DSRecordPageSink : public DSPageSink
{
    DECLARE_CLASS(DSRecordPageSink, DSPageSink)

public:
    using DSPageSink::DSPageSink;
};

} // namespace zentyr
