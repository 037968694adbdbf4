/*
 * Checks that a GoogleTest program builds, starts and calls Win32.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, Works) { EXPECT_NE(GetCurrentProcessId(), 0u); }
