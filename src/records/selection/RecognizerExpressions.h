// How the recognizer puts expressions together. Each gives an unrecognized node for operands that it cannot use.
//
// Times have a resolution of one second here, but may have a finer one in a database. A time is therefore taken as the
// whole second that it begins, and ranges of times exclude their upper ends.
#pragma once

#include "records/selection/RecognizerNode.h"

namespace zentyr::recognizer {

/// A simple value, a range or an array.
RecognizerNode makeValue(const FLValue& value);
RecognizerNode makeField(RDFieldDefinition& field);
RecognizerNode makeRange(RecognizerNode lower, RecognizerNode upper, RangeBounds bounds);
RecognizerNode makeList(std::vector<RecognizerNode> items);
RecognizerNode joinLists(RecognizerNode first, RecognizerNode second);
RecognizerNode makeLeadingSubstring(const RecognizerNode& text, const RecognizerNode& index);

RecognizerNode makeTest(RecognizerNode::Kind test, RecognizerNode left, RecognizerNode right);
RecognizerNode makeNullTest(const RecognizerNode& operand);
void negate(RecognizerNode& node);

/// The compiler writes "a and b" as "if a then b else false", and "a or b" as "if a then true else b".
RecognizerNode makeConditional(RecognizerNode condition, RecognizerNode thenValue, RecognizerNode elseValue);

} // namespace zentyr::recognizer
