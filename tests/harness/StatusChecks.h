// Assertions on operations that give a Status.
#pragma once

#include "support/Status.h"
#include "support/errors/ErrorChain.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace zentyr {

inline void PrintTo(Status status, std::ostream* out)
{
    *out << "status " << static_cast<unsigned>(status);
}

/// The thread's error chain as text, for a failure's message.
inline std::string errorChainText()
{
    std::string text;
    for (CSErrorRef error = getCurrentError(); error; error = error->cause()) {
        std::wstring message;
        (void)getErrorText(error, message);
        text +=
            std::to_string(static_cast<int>(error->code())) + " " + std::string(message.begin(), message.end()) + "; ";
    }
    return text;
}

} // namespace zentyr

#define ASSERT_OK(...) ASSERT_EQ((__VA_ARGS__), ::zentyr::Status::ok)
#define EXPECT_OK(...) EXPECT_EQ((__VA_ARGS__), ::zentyr::Status::ok)
