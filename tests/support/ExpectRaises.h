#pragma once
// Expecting an exception of a given class with an exact message.

#include "platform/rtl/Types.h"

#include <gtest/gtest.h>

#include <functional>

// Runs Action and expects it to raise E with exactly Message.
template <class E>
void ExpectRaises(const std::function<void()>& action, const AnsiString& message)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
}
