// The module link on an in-memory port: ready to send once built, opening refused while something
// else owns the receive path, and the receive hold of the reconnect sequence.
#include "link/module_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/message_table.h"
#include "support/fake_serial_port.h"

namespace kalven6 {
namespace {

struct ModuleLinkTest : ::testing::Test {
  testing::FakeSerialPort port;
  StationLogs logs;
  ReceiveCounters counters;
  Receiver receiver{counters, logs};
  ModuleLink link{port, logs, receiver};
};

TEST_F(ModuleLinkTest, SendsAsSoonAsItIsBuilt) {
  ASSERT_TRUE(port.open());
  EXPECT_TRUE(link.Send(RowSystemReset, {0}));
  EXPECT_EQ(port.written(), (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(logs.out.last(), "0001000000 [5]  [0]");
}

TEST_F(ModuleLinkTest, RefusedOpenFailsWithItsReasonUntilLifted) {
  link.RefuseOpen("a capture is being replayed");
  EXPECT_FALSE(link.OpenPort());
  EXPECT_EQ(link.openError(), "a capture is being replayed");
  EXPECT_EQ(port.openCalls, 0);
  link.RefuseOpen({});
  EXPECT_TRUE(link.OpenPort()) << link.openError();
  EXPECT_TRUE(port.isOpen());
}

TEST_F(ModuleLinkTest, AFailedOpenCarriesThePortsReason) {
  port.openSucceeds = false;
  EXPECT_FALSE(link.OpenPort());
  EXPECT_EQ(link.openError(), port.errorString());
}

TEST_F(ModuleLinkTest, HeldReceiveLeavesTheBytesInThePort) {
  ASSERT_TRUE(port.open());
  const std::vector<uint8_t> response = {0x00, 0x00, 0x03, 0x00};
  port.push(response);
  link.HoldReceive();
  link.OnRxChar(response.size());
  EXPECT_EQ(port.bytesWaiting(), response.size());
  link.ReleaseReceive();
  link.OnRxChar(response.size());
  EXPECT_EQ(port.bytesWaiting(), 0u);
  EXPECT_EQ(counters.RxByteCount, 4);
}

TEST_F(ModuleLinkTest, ReceptionResumesOnlyWhenEveryHoldIsReleased) {
  ASSERT_TRUE(port.open());
  const std::vector<uint8_t> response = {0x00, 0x00, 0x03, 0x00};
  port.push(response);
  link.HoldReceive();     // a re-filter of the chart
  link.HoldReceive();     // the reconnect sequence
  link.ReleaseReceive();  // the sequence ends first
  link.OnRxChar(response.size());
  EXPECT_EQ(port.bytesWaiting(), response.size()) << "the re-filter still holds";
  link.ReleaseReceive();
  link.ReleaseReceive();  // a surplus release leaves no debt for the next hold
  link.HoldReceive();
  link.OnRxChar(response.size());
  EXPECT_EQ(port.bytesWaiting(), response.size());
  link.ReleaseReceive();
  EXPECT_FALSE(link.receiveHeld());
  link.OnRxChar(response.size());
  EXPECT_EQ(port.bytesWaiting(), 0u);
}

}  // namespace
}  // namespace kalven6
