// The control ids of the Enter Parameter Values dialog.
#pragma once

namespace zentyr::ui::parameter_ids {

inline constexpr int parameterList = 17588;
inline constexpr int promptText = 17382;
inline constexpr int discreteLabel = 17657;
inline constexpr int discreteEdit = 17806;
inline constexpr int discreteCombo = 17655;
inline constexpr int pickFromDefaults = 17515;
inline constexpr int nullBox = 17653;
inline constexpr int addValue = 17654;
inline constexpr int startLabel = 17553;
inline constexpr int startEdit = 17807;
inline constexpr int startCombo = 17535;
inline constexpr int endLabel = 17554;
inline constexpr int endEdit = 17808;
inline constexpr int endCombo = 16926;
inline constexpr int noLowerBound = 17559;
inline constexpr int includeStart = 17557;
inline constexpr int noUpperBound = 17560;
inline constexpr int includeEnd = 17558;
inline constexpr int addRange = 17536;
inline constexpr int valuesHeader = 17661;
inline constexpr int valuesList = 17402;
inline constexpr int removeValue = 17564;
inline constexpr int resetValues = 1001;
inline constexpr int bothKindsFrame = 17561;
inline constexpr int valuesFrame = 17562;
inline constexpr int buttonsFrame = 1000;
inline constexpr int helpButton = 57670;

/// The three places a value is typed: the discrete value, the start and the end of a range.
inline constexpr int positionCount = 3;
inline constexpr int editIds[positionCount] = {discreteEdit, startEdit, endEdit};
inline constexpr int comboIds[positionCount] = {discreteCombo, startCombo, endCombo};

} // namespace zentyr::ui::parameter_ids
