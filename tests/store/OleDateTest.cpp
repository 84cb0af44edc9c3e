/*
 * Checks store::OleDate::fromCivil at its zero point, around leap days and for times down to a
 * second.
 */
#include <gtest/gtest.h>

#include "store/OleDate.h"

TEST(OleDate, DaysSinceTheEndOf1899WithTheTimeAsFraction)
{
    EXPECT_DOUBLE_EQ(store::OleDate::fromCivil(2015, 7, 16, 12, 0, 0), 42201.5);
    EXPECT_DOUBLE_EQ(store::OleDate::fromCivil(1899, 12, 30, 0, 0, 0), 0.0);
    // 1900 has no leap day: 2 + 31 + 28 days make 61, and 6 of 24 hours make 0.25.
    EXPECT_DOUBLE_EQ(store::OleDate::fromCivil(1900, 3, 1, 6, 0, 0), 61.25);
    EXPECT_DOUBLE_EQ(store::OleDate::fromCivil(2000, 2, 29, 0, 0, 1), 36585.0 + 1.0 / 86400);
    EXPECT_DOUBLE_EQ(store::OleDate::fromCivil(2015, 12, 16, 23, 59, 59), 42354.0 + 86399.0 / 86400);
}
