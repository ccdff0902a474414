// Each test has a time of its own, after which the program ends it as hung (tests/harness/Main.cpp). A test that runs
// a number of rounds that its setting chooses starts that time again with each round, so that only a round that
// takes too long is ended as hung, however many rounds there are.
//
//     for (int round = 0; round < rounds; ++round) {
//         test::restartTestTime();
//         runRound(round);
//     }
#pragma once

namespace zentyr::test {

/// The running test has its whole time again from now.
void restartTestTime();

} // namespace zentyr::test
