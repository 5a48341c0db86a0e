/*
 * Checks that the message table links and its first row reads.
 */
#include <gtest/gtest.h>

#include "link/message_table.h"

TEST(Smoke, Builds) { EXPECT_EQ(kalven6::GetMessageDef(0).header.bytes[1], 1); }
