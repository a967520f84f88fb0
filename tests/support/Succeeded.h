#pragma once

#include "base/Result.h"

#include <gtest/gtest.h>

// A Result as an assertion: ASSERT_TRUE(Succeeded(doc.OnSaveDocument(path)))
// tells the message when it failed.
inline ::testing::AssertionResult Succeeded(const Result& result)
{
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.GetMessage();
}
