#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "serial_link_fixture.h"

namespace {

using namespace std::chrono_literals;
using serialtest::SerialLinkTest;

class SerialLinkReads : public SerialLinkTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link_.Open());
    link_.OnReceiveData = [this](const std::string& buffer, std::uint16_t length) {
      EXPECT_EQ(buffer.size(), length);
      handedOver_.push_back(buffer);
    };
  }
  std::vector<std::string> handedOver_;
};

TEST_F(SerialLinkReads, ReadUntilCharStopsAtTerminatorMaxSilenceOrDeadline) {
  struct Case {
    std::string_view name;
    std::string waiting;       // what the modem sent before the read
    std::string trickle;       // what it sends afterwards, one byte per pump
    std::uint32_t portConstant;
    int max, timeoutMs;
    bool result;
    std::string text;
  };
  const Case cases[] = {
      {"terminator_not_added", "OK\r\nrest", "", 60000, 0, 60000, true, "OK\r"},
      {"max_characters", "ABCDEFGH", "", 60000, 3, 60000, false, "ABC"},
      {"silence_after_one_port_time_out", "AB", "", 50, 0, 60000, false, "AB"},
      {"deadline_of_a_trickling_line", "", "xyz", 60000, 0, 100, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link_.PurgeInput();
    feed(c.waiting);
    host_.onPump = nullptr;
    if (!c.trickle.empty()) trickleOnPumps(c.trickle);
    link_.SetTimeouts(0, 0, c.portConstant, 0, 0);
    std::string text = "old";
    bool result = !c.result;
    const auto took = timed([&] { result = link_.ReadUntilChar(text, '\n', c.max, c.timeoutMs); });
    EXPECT_EQ(result, c.result);
    EXPECT_LT(took, 30s);
    if (c.trickle.empty()) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_GE(took, 100ms);  // it ran until its deadline, pumping as it waited
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find_first_not_of("xyz"), std::string::npos) << text;
    }
  }
}

TEST_F(SerialLinkReads, ReadUntilStringCutsBeforeTheTerminator) {
  link_.SetTimeouts(0, 0, 50, 0, 0);
  feed("Please enter Password:rest");
  std::string text;
  EXPECT_TRUE(link_.ReadUntilString(text, "Password:", 0, 60000));
  EXPECT_EQ(text, "Please enter ");
  EXPECT_FALSE(link_.ReadUntilString(text, "Password:", 0, 60000));
  EXPECT_EQ(text, "rest");
  feed("0123456789");
  EXPECT_FALSE(link_.ReadUntilString(text, "OK", 4, 60000));
  EXPECT_EQ(text, "0123");
}

TEST_F(SerialLinkReads, ReadWithTimeoutsStopConditions) {
  struct Case {
    std::string_view name;
    std::string waiting;
    int max, interMs, firstMs;
    std::string text;
    bool cut;  // still coming when the read stopped
  };
  const Case cases[] = {
      {"max_one_returns_at_the_first_byte", "ABC", 1, 60000, 60000, "A", false},
      {"max_reached", "0123456789", 4, 60000, 60000, "0123", true},
      {"gap_ends_the_reply", "007\r\n009\r\nOK\r\n", 1120, 50, 60000, "007\r\n009\r\nOK\r\n",
       false},
      {"nothing_by_the_first_deadline", "", 100, 60000, 50, "", false},
      {"max_zero_reads_nothing", "ABC", 0, 60000, 60000, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link_.PurgeInput();
    feed(c.waiting);
    handedOver_.clear();
    std::string text = "old";
    int count = -1;
    bool cut = !c.cut;
    const auto took = timed(
        [&] { count = link_.ReadWithTimeouts(text, c.max, c.interMs, c.firstMs, 60000, &cut); });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(count, static_cast<int>(c.text.size()));
    EXPECT_EQ(cut, c.cut);
    EXPECT_LT(took, 30s);
    // Every byte reaches DataReceived once, in order, and no hand-over is empty.
    std::string joined;
    for (const std::string& chunk : handedOver_) {
      EXPECT_FALSE(chunk.empty());
      joined += chunk;
    }
    EXPECT_EQ(joined, c.text);
  }
}

TEST_F(SerialLinkReads, ReadWithTimeoutsPumpsWhileWaitingAndPutsTheTimeoutsBack) {
  link_.SetTimeouts(1, 2, 3, 4, 5);
  // The modem answers only after the window has handled some events.
  host_.onPump = [this](int pump) {
    if (pump == 3) (void)!::write(pty_.masterFd(), "OK\r\n", 4);
  };
  std::string text;
  EXPECT_EQ(link_.ReadWithTimeouts(text, 100, 100, 60000, 60000), 4);
  EXPECT_EQ(text, "OK\r\n");
  EXPECT_GE(host_.pumps, 3);
  platform::CommTimeouts now;
  link_.GetTimeouts(now);
  EXPECT_EQ(now, (platform::CommTimeouts{1, 2, 3, 4, 5}));

  // Without AllowAppProcessMessages the wait still sleeps, but never pumps.
  link_.AllowAppProcessMessages = false;
  host_.pumps = 0;
  EXPECT_EQ(link_.ReadWithTimeouts(text, 100, 100, 30, 60000), 0);
  EXPECT_EQ(host_.pumps, 0);
}

// A long reply read byte by byte finds each byte waiting and never waits quietly; the window
// still gets its turn every 10 ms.
TEST_F(SerialLinkReads, ByteByByteReadsOfASteadyStreamPump) {
  constexpr int kBytes = 60;
  std::jthread modem([this] {
    for (int i = 0; i < kBytes; ++i) {
      (void)!::write(pty_.masterFd(), i + 1 < kBytes ? "x" : "\n", 1);
      std::this_thread::sleep_for(2ms);
    }
  });
  link_.SetTimeouts(0, 0, 1000, 0, 0);
  std::string text;
  const auto took = timed([&] { EXPECT_TRUE(link_.ReadUntilChar(text, '\n', 0, 60000)); });
  EXPECT_EQ(text, std::string(kBytes - 1, 'x'));
  const auto turns = std::chrono::duration_cast<std::chrono::milliseconds>(took) / 10ms;
  EXPECT_GE(host_.pumps, turns / 2) << "the read took " << turns * 10 << " ms";
  EXPECT_GE(host_.pumps, 5);
}

TEST_F(SerialLinkReads, SingleReadsAndNumbers) {
  link_.SetTimeouts(0, 0, 50, 0, 0);
  feed(" \r\n123X45");
  std::string number;
  EXPECT_TRUE(link_.ReadNumber(number, " \r\n", 100, 60000));
  EXPECT_EQ(number, "123");
  char c = 0;
  EXPECT_EQ(link_.ReadChar(c), 1);
  EXPECT_EQ(c, '4');  // the X that ended the number is lost
  std::string all;
  EXPECT_TRUE(link_.ReadAll(all, 100, 60000));
  EXPECT_EQ(all, "5");
  EXPECT_EQ(link_.ReadChar(c), 0);
  EXPECT_EQ(c, ' ');
  feed("  ");
  EXPECT_FALSE(link_.ReadNumber(number, " ", 100, 60000));
  feed("abc");
  EXPECT_FALSE(link_.ReadNumber(number, " ", 100, 60000));
  EXPECT_EQ(number, "");

  link_.PurgeInput();
  feed("Hello");
  std::string received;
  EXPECT_EQ(link_.Read(3, &received), 3);
  EXPECT_EQ(received, "Hel");
  EXPECT_EQ(handedOver_.back(), "Hel");
}

// A unit that sends without end, a flood waiting in full or a byte at every turn of the window's
// events, ends each read at its cap or its deadline; the read says it did not end and keeps no
// more than its cap.
TEST_F(SerialLinkReads, EndlessSendingEndsAtTheCapOrTheDeadline) {
  enum class Read { All, Number, Silence };
  struct Case {
    std::string_view name;
    Read read;
    std::string flood;    // waiting before the read
    std::string trickle;  // one byte per pump, for ever
    int max;
  };
  const Case cases[] = {
      {"all_flood", Read::All, std::string(1000, 'x'), "", 100},
      {"all_trickle", Read::All, "", "RSSI -80 dBm\r\n", 1 << 20},
      {"number_flood", Read::Number, std::string(1000, '7'), "", 16},
      {"number_trickle", Read::Number, "", "7", 1 << 20},
      {"number_after_endless_line_ends", Read::Number, std::string(1000, '\n'), "", 16},
      {"silence_read_flood", Read::Silence, std::string(1000, 'x'), "", 100},
      {"silence_read_trickle", Read::Silence, "", "x", 1 << 20},
  };
  constexpr int kDeadlineMs = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.onPump = nullptr;
    link_.PurgeInput();
    feed(c.flood);
    if (!c.trickle.empty()) trickleOnPumps(c.trickle);
    link_.SetTimeouts(0, 0, 60000, 0, 0);
    std::string text;
    bool ended = true;
    const auto took = timed([&] {
      switch (c.read) {
        case Read::All:
          ended = link_.ReadAll(text, c.max, kDeadlineMs);
          break;
        case Read::Number:
          ended = link_.ReadNumber(text, "\r\n", c.max, kDeadlineMs);
          break;
        case Read::Silence: {
          bool cut = false;
          link_.ReadWithTimeouts(text, c.max, 60000, 60000, kDeadlineMs, &cut);
          ended = !cut;
          break;
        }
      }
    });
    EXPECT_FALSE(ended);
    EXPECT_LE(text.size(), static_cast<std::size_t>(c.max));
    EXPECT_LT(took, 10s);
    if (!c.trickle.empty()) {
      EXPECT_GE(took, std::chrono::milliseconds(kDeadlineMs));
    }
  }
}

TEST_F(SerialLinkReads, NonBlockingReadsReturnAtOnceAndPurgeDropsInput) {
  link_.SetTimeouts(0, 0, 60000, 0, 0);
  link_.SetNonBlocking();
  const auto took = timed([&] { EXPECT_EQ(link_.Read(10), 0); });
  EXPECT_LT(took, 30s);
  EXPECT_TRUE(handedOver_.empty());  // nothing received, nothing handed over
  feed("xy");
  EXPECT_EQ(link_.Read(10), 2);

  feed("a late answer");
  link_.PurgeInput();
  EXPECT_EQ(link_.Read(10), 0);
}

TEST_F(SerialLinkReads, AVanishedModemEndsEveryRead) {
  link_.SetTimeouts(0, 0, 0, 0, 0);  // reads would otherwise wait for ever
  pty_.closeMaster();
  std::string text;
  const auto took = timed([&] {
    EXPECT_FALSE(link_.ReadUntilChar(text, '\n', 0, 0));
    EXPECT_EQ(link_.ReadWithTimeouts(text, 100, 60000, 60000, 60000), 0);
    EXPECT_EQ(link_.Read(5), 0);
    EXPECT_FALSE(link_.ReadNumber(text, "", 100, 60000));
    EXPECT_FALSE(link_.Write("ATI\r"));
  });
  EXPECT_LT(took, 30s);
  link_.Close();
}

TEST_F(SerialLinkReads, WritesSendEverythingAndAShortWriteFails) {
  EXPECT_TRUE(link_.Write("ATI4\r"));
  EXPECT_EQ(testsupport::readMaster(pty_, 5), "ATI4\r");
  // Nobody reads the modem side, so the buffers fill and the write time-out cuts it short.
  link_.SetTimeouts(0, 0, 0, 0, 100);
  EXPECT_FALSE(link_.Write(std::string(1 << 20, 'x')));
}

}  // namespace
