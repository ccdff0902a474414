// Assertions on operations that give a Status.
#pragma once

#include "support/Status.h"

#include <ostream>

#include <gtest/gtest.h>

namespace zentyr {

inline void PrintTo(Status status, std::ostream* out)
{
    *out << "status " << static_cast<unsigned>(status);
}

} // namespace zentyr

#define ASSERT_OK(...) ASSERT_EQ((__VA_ARGS__), ::zentyr::Status::ok)
#define EXPECT_OK(...) EXPECT_EQ((__VA_ARGS__), ::zentyr::Status::ok)
