// Turns constant expressions of a few common shapes into literals, without running them.
//
// Each function changes the node and gives true, or leaves it alone and gives false. None reports an error.
#pragma once

#include "formula/syntax/FLParseNode.h"

namespace zentyr {

/// A number literal that is whole and fits 32 bits.
bool toIntegerLiteral(FLParseNode& node);

/// `a to b` over two such numbers.
bool toIntegerRange(FLParseNode& node);

/// CDate of a serial number, a date-time, a text, or a year, a month and a day. Three zeros are the null date.
bool recognizeDateCall(NodePtr& call);
bool recognizeDateCallOfThree(NodePtr& call);

/// CTime of a serial number, a date-time, a text, or an hour, a minute and a second.
bool recognizeTimeCall(NodePtr& call);
bool recognizeTimeCallOfThree(NodePtr& call);

/// CDateTime of a serial number, a text, a date, a date and a time, or three or six numbers.
bool recognizeDateTimeCall(NodePtr& call);

} // namespace zentyr
