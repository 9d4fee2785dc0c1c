/*
 * Checks a log that sends its lines as UDP datagrams, by pointing it at a real socket on the
 * loopback interface and reading back what arrives. The fixture opens a receiver on a free port
 * and makes it the target before each test, then switches logging off and restores the default
 * target. Tests show that lines were dropped by sending a later line and checking that it is the
 * next to arrive, which avoids waiting for a time-out. One test runs in a child process, because
 * it needs log state that no earlier test has touched.
 */
#include "core/LogPrint.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillon {
namespace {

// Long on purpose: it is spent in full only when an expected datagram fails to arrive.
constexpr int kReceiveTimeoutMs = 5000;

// A UDP socket bound to a free port on 127.0.0.1 that the log is pointed at.
class UdpReceiver {
 public:
  UdpReceiver() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // 4 << 20 is 4 MiB. UDP drops what doesn't fit the receive buffer, so a large one is requested
    // for bursts, though the kernel may grant less.
    const int bufferBytes = 4 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd_);
      // Marks the receiver as unusable for Ok() and keeps the destructor from closing the
      // descriptor a second time.
      fd_ = -1;
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~UdpReceiver() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Not copyable, because two objects would close the same descriptor.
  UdpReceiver(const UdpReceiver&) = delete;
  UdpReceiver& operator=(const UdpReceiver&) = delete;

  bool Ok() const { return fd_ >= 0; }
  uint16_t Port() const { return port_; }

  // The next datagram's payload, or nothing within the time-out.
  std::optional<std::string> Receive(int timeoutMs = kReceiveTimeoutMs) {
    pollfd waitFor{fd_, POLLIN, 0};
    // poll returns 0 on time-out and -1 on error, and both count as nothing received.
    if (::poll(&waitFor, 1, timeoutMs) != 1) return std::nullopt;
    // Above the 65,507 bytes an IPv4 UDP datagram can carry, so recv never cuts a payload short.
    std::string buffer(70'000, '\0');
    const ssize_t received = ::recv(fd_, buffer.data(), buffer.size(), 0);
    // Only a negative result is a failure: 0 is a valid empty datagram and comes back as an empty
    // string.
    if (received < 0) return std::nullopt;
    buffer.resize(static_cast<size_t>(received));
    return buffer;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// The log state is process-wide: every test points it at its own receiver first and leaves logging
// off with the default target behind.
class LogPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so no test runs against a missing receiver.
    ASSERT_TRUE(receiver_.Ok());
    ASSERT_TRUE(SetLogPrintTarget("127.0.0.1", receiver_.Port()));
  }
  void TearDown() override {
    EnableLogPrint(false, "");
    SetLogPrintTarget(kDefaultLogTarget);
  }

  UdpReceiver receiver_;
};

// Sockets this process holds open, counted from /proc/self/fd.
int OpenSocketCount() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  // The death test treats -1 as failure through its check that before is not negative.
  if (dir == nullptr) return -1;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[256];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    // readlink adds no terminating zero, so the length bounds the string. Socket links read like
    // socket:[12345], and rfind from position 0 tests for that prefix.
    if (length > 0 && std::string(target, static_cast<size_t>(length)).rfind("socket:", 0) == 0) ++count;
  }
  ::closedir(dir);
  return count;
}

TEST_F(LogPrintTest, WithoutTheSwitchNothingIsSentAndTheFirstLineAfterItIsTheBanner) {
  LogPrint("dropped verbose", LogPrintLevel_Verbose);
  LogPrint("dropped event", LogPrintLevel_Event);
  LogPrint("dropped error", LogPrintLevel_Error);
  EXPECT_FALSE(IsLogPrintEnabled());

  EnableLogPrintFromSwitch();
  EXPECT_TRUE(IsLogPrintEnabled());
  LogPrint("first line", LogPrintLevel_Verbose);
  LogPrint(" ReadAllData Done @ 1234", LogPrintLevel_Verbose);

  // Had one of the three early lines been sent, it would be read here ahead of the banner.
  EXPECT_EQ(receiver_.Receive(), "LOG PRINT ENABLED");
  EXPECT_EQ(receiver_.Receive(), "first line");
  EXPECT_EQ(receiver_.Receive(), " ReadAllData Done @ 1234");
}

// Runs in a fresh copy of the test program (the "threadsafe" death-test style re-executes it), so
// the log state is untouched there: only switching logging on may open a socket.
TEST_F(LogPrintTest, NoSocketIsOpenedUntilLoggingIsSwitchedOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the count holds while logging is off, rises by exactly one at
  // the first switch-on and stays there after off and on again. The receiver's own socket is open
  // before the first count, so it doesn't disturb the result.
  EXPECT_EXIT(
      {
        const int before = OpenSocketCount();
        LogPrint("dropped", LogPrintLevel_Error);
        EnableLogPrint(false, "");
        LogPrint("dropped", LogPrintLevel_Verbose);
        const int whileOff = OpenSocketCount();
        EnableLogPrint(true, "");
        const int afterOn = OpenSocketCount();
        EnableLogPrint(false, "");
        EnableLogPrint(true, "");
        const int afterSecondOn = OpenSocketCount();
        std::exit(before >= 0 && whileOff == before && afterOn == before + 1 && afterSecondOn == afterOn ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LogPrintTest, EveryLevelLooksTheSameOnTheWire) {
  EnableLogPrint(true, "");
  LogPrint("same", LogPrintLevel_Verbose);
  LogPrint("same", LogPrintLevel_Event);
  LogPrint("same", LogPrintLevel_Error);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(receiver_.Receive(), "same");
}

TEST_F(LogPrintTest, TheDatagramIsExactlyTheLinesBytes) {
  EnableLogPrint(true, "");
  // The explicit length keeps the zero byte and the b after it, which a plain C string would cut
  // off.
  const std::string withZeroByte("a\0b", 3);
  const std::string utf8 = "Tid för möte \u20ac \U0001F600";
  const std::string multiLine = "line one\nline two\r\n";
  LogPrint("", LogPrintLevel_Verbose);
  LogPrint(withZeroByte, LogPrintLevel_Verbose);
  LogPrint(utf8, LogPrintLevel_Verbose);
  LogPrint(multiLine, LogPrintLevel_Verbose);
  // An empty line is still sent, as a datagram without payload, and is not skipped.
  EXPECT_EQ(receiver_.Receive(), std::string());
  EXPECT_EQ(receiver_.Receive(), withZeroByte);
  EXPECT_EQ(receiver_.Receive(), utf8);
  EXPECT_EQ(receiver_.Receive(), multiLine);
}

TEST_F(LogPrintTest, SwitchingOffDropsLinesUntilSwitchedOnAgain) {
  EnableLogPrint(true, "");
  LogPrint("on", LogPrintLevel_Verbose);
  EnableLogPrint(false, "");
  EXPECT_FALSE(IsLogPrintEnabled());
  LogPrint("off", LogPrintLevel_Verbose);
  // The host name given here must not redirect the log: the next line still reaches the receiver.
  EnableLogPrint(true, "ignored.example");
  LogPrint("on again", LogPrintLevel_Verbose);
  EXPECT_EQ(receiver_.Receive(), "on");
  // Arriving directly after "on" shows that the line logged while switched off was dropped and not
  // held back.
  EXPECT_EQ(receiver_.Receive(), "on again");
}

TEST_F(LogPrintTest, LinesFromManyThreadsEachArriveWhole) {
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 50;
  EnableLogPrint(true, "");

  std::vector<std::string> received;
  // Reads while the loggers send, so the 200 lines needn't all fit in the socket buffer. The
  // vector belongs to this thread until the join below.
  std::thread collector([&] {
    while (received.size() < kThreads * kLinesPerThread) {
      auto datagram = receiver_.Receive();
      // A lost datagram ends the loop after the time-out, so the test fails on the comparison and
      // doesn't hang.
      if (!datagram) break;
      received.push_back(std::move(*datagram));
    }
  });

  // Filled completely before the loggers start, so they share it by reading alone and need no
  // lock.
  std::vector<std::string> sent;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLinesPerThread; ++i) {
      sent.push_back("thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                     std::string(200, static_cast<char>('a' + t)));
    }
  }
  std::vector<std::thread> loggers;
  for (int t = 0; t < kThreads; ++t) {
    loggers.emplace_back([&sent, t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        LogPrint(sent[static_cast<size_t>(t * kLinesPerThread + i)], LogPrintLevel_Verbose);
      }
    });
  }
  for (auto& logger : loggers) logger.join();
  collector.join();

  // Arrival order across threads isn't fixed, so both lists are sorted before comparing. A torn or
  // mixed line would match no sent one.
  std::sort(sent.begin(), sent.end());
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, sent);
}

TEST_F(LogPrintTest, FailingSendsAreDroppedWithoutThrowing) {
  EnableLogPrint(true, "");
  // Larger than any UDP datagram: the send fails.
  EXPECT_NO_THROW(LogPrint(std::string(70'000, 'x'), LogPrintLevel_Error));

  // A port nobody listens on.
  uint16_t closedPort = 0;
  {
    // The inner scope closes this socket, which leaves a port number that was just free and now
    // has no listener.
    UdpReceiver gone;
    ASSERT_TRUE(gone.Ok());
    closedPort = gone.Port();
  }
  ASSERT_TRUE(SetLogPrintTarget("127.0.0.1", closedPort));
  EXPECT_NO_THROW(LogPrint("nobody hears this", LogPrintLevel_Verbose));
  // On a connected UDP socket the refusal of one datagram can surface as an error on a later send,
  // so a second line is logged.
  EXPECT_NO_THROW(LogPrint("nor this", LogPrintLevel_Verbose));

  ASSERT_TRUE(SetLogPrintTarget("127.0.0.1", receiver_.Port()));
  LogPrint("still logging", LogPrintLevel_Verbose);
  EXPECT_EQ(receiver_.Receive(), "still logging");
}

TEST_F(LogPrintTest, AnAddressThatIsNotDottedIpv4IsRefusedAndTheTargetKept) {
  // Host names are refused along with octets above 255, empty text and IPv6 addresses.
  EXPECT_FALSE(SetLogPrintTarget("localhost"));
  EXPECT_FALSE(SetLogPrintTarget("256.1.1.1"));
  EXPECT_FALSE(SetLogPrintTarget(""));
  EXPECT_FALSE(SetLogPrintTarget("::1"));
  EnableLogPrint(true, "");
  LogPrint("kept", LogPrintLevel_Verbose);
  // Arrives only if none of the refused calls replaced the target set by the fixture.
  EXPECT_EQ(receiver_.Receive(), "kept");
}

}  // namespace
}  // namespace quillon
