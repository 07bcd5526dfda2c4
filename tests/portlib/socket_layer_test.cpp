// The socket layer: start-up and release with the program, and its wrappers over loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portlib/linked_units.h"
#include "queue_executor.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;

constexpr auto kArrives = 20s;

// Port 0 lets the system choose a free port, and PortOf reads back the one chosen.
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The port comes back in host order.
uint16_t PortOf(int socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

TEST(LinkedUnits, StartWithTheProgramAndAreReleasedAtItsEnd) {
  testsupport::QueueExecutor executor;
  {
    TZlLinkedUnits units(executor);
    EXPECT_NE(TZlSocketLibrary::Api(), nullptr);
    EXPECT_EQ(TZlSocketLibrary::StartupCount(), 1) << "the socket service starts once";
    EXPECT_EQ(units.DeviceSocket().StartupResult(), 0);
    EXPECT_EQ(units.DeviceSocket().TerminalType(), "vt100");
    EXPECT_EQ(units.DeviceSocket().ConnectionCount(), 0u);
    EXPECT_EQ(units.PacketManagers().Count(), 0u);
  }
  EXPECT_EQ(TZlSocketLibrary::Api(), nullptr);
  EXPECT_EQ(TZlSocketLibrary::StartupCount(), 0);
  EXPECT_EQ(TZlDialUpLibrary::Load(), -13980);
}

TEST(SocketErrors, TextsComeFromTheMessageTable) {
  EXPECT_STREQ(EZlSocketException::NotInitialized(9002).what(),
               "Winsock not initialized - Error loading Winsock DLL");
  EXPECT_EQ(EZlSocketException::NotInitialized(9002).ErrorCode(), 9002);
  EXPECT_STREQ(EZlSocketException(9007).what(), "Cannot resolve destination address");
  // SocketErrorCode turns an errno into the socket layer's code, for example ECONNREFUSED into
  // 10061.
  EXPECT_EQ(SocketErrorCode(EAGAIN), 10035);
  EXPECT_EQ(SocketErrorCode(ECONNREFUSED), 10061);
}

// Two socket users on one window thread: a server that accepts and a client that connects.
class SocketLayerTest : public ::testing::Test {
 protected:
  void Record(TZlSocket& owner, const std::string& name) {
    // Each callback records the user's name and the event, for example "server accept", together
    // with the socket it concerns.
    auto add = [this, name](const char* what) {
      return [this, name, what](TZlSocket&, int socket) {
        events.push_back({name + " " + what, socket});
      };
    };
    owner.SetOnAccept(add("accept"));
    owner.SetOnConnect(add("connect"));
    owner.SetOnDisconnect(add("disconnect"));
    owner.SetOnRead(add("read"));
    owner.SetOnWrite(add("write"));
  }
  // A socket of -1 matches an event on any socket.
  bool Happened(const std::string& what, int socket = -1) {
    for (const auto& e : events)
      if (e.first == what && (socket < 0 || e.second == socket)) return true;
    return false;
  }
  // Events are delivered through the executor, so waiting must run its queue; the wait fails after
  // kArrives.
  bool Wait(const std::string& what, int socket = -1) {
    return executor.RunUntil([&] { return Happened(what, socket); }, kArrives);
  }

  testsupport::QueueExecutor executor;
  // Both sockets share one executor, so a single RunUntil delivers events for either side.
  TZlSocket server{executor}, client{executor};
  std::vector<std::pair<std::string, int>> events;
};

TEST_F(SocketLayerTest, WrappersCarryAnExchangeAndDeliverItsEvents) {
  Record(server, "server");
  Record(client, "client");
  int listener = server.Socket();
  ASSERT_GE(listener, 0);
  ASSERT_EQ(server.Bind(listener, Loopback(0)), 0);
  // Events are selected before Listen, so an accept arriving early is not missed.
  ASSERT_EQ(server.AsyncSelect(listener, TZlSocket::kFdAccept), 0);
  ASSERT_EQ(server.Listen(listener, 1), 0);

  int outgoing = client.Socket();
  ASSERT_EQ(client.AsyncSelect(outgoing, TZlSocket::kFdConnect | TZlSocket::kFdRead |
                                             TZlSocket::kFdWrite | TZlSocket::kFdClose),
            0);
  // A non-blocking connect either succeeds at once or reports -1 without an error while it is
  // under way.
  int connected = client.Connect(outgoing, Loopback(PortOf(listener)));
  EXPECT_TRUE(connected == 0 || connected == -1) << "at once, or under way without an error";
  ASSERT_TRUE(Wait("server accept", listener));
  sockaddr_in peer{};
  int incoming = server.Accept(listener, &peer);
  ASSERT_GE(incoming, 0);
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  // The accepted socket needs its own selection before its read and close events are delivered.
  ASSERT_EQ(server.AsyncSelect(incoming, TZlSocket::kFdRead | TZlSocket::kFdClose), 0);
  ASSERT_TRUE(Wait("client connect", outgoing));
  ASSERT_TRUE(Wait("client write", outgoing));

  ASSERT_EQ(client.Send(outgoing, "ping", 4), 4);
  ASSERT_TRUE(Wait("server read", incoming));
  char buffer[16];
  ASSERT_EQ(server.Recv(incoming, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "ping");
  // -1 here means "would block": no data and no error.
  EXPECT_EQ(server.Recv(incoming, buffer, sizeof buffer), -1)
      << "nothing more: would block, no error";

  ASSERT_EQ(server.Send(incoming, "pong", 4), 4);
  ASSERT_TRUE(Wait("client read", outgoing));
  ASSERT_EQ(client.Recv(outgoing, buffer, sizeof buffer), 4);
  ASSERT_EQ(server.CloseSocket(incoming), 0);
  ASSERT_TRUE(Wait("client disconnect", outgoing));
  // After the peer closes, Recv gives 0.
  EXPECT_EQ(client.Recv(outgoing, buffer, sizeof buffer), 0);
  EXPECT_EQ(client.CloseSocket(outgoing), 0);
  EXPECT_EQ(server.CloseSocket(listener), 0);
}

TEST_F(SocketLayerTest, FailuresGoToTheErrorEventOrRaise) {
  // A port nobody listens on: the connection is refused.
  int probe = server.Socket();
  // Binding to learn a free port and then closing it leaves a port that nothing listens on.
  ASSERT_EQ(server.Bind(probe, Loopback(0)), 0);
  uint16_t unused = PortOf(probe);
  server.CloseSocket(probe);

  std::vector<int32_t> errors;
  client.SetOnError([&](TZlSocket&, int, int32_t error) { errors.push_back(error); });
  int outgoing = client.Socket();
  ASSERT_EQ(client.AsyncSelect(outgoing, TZlSocket::kFdConnect), 0);
  client.Connect(outgoing, Loopback(unused));
  ASSERT_TRUE(executor.RunUntil([&] { return !errors.empty(); }, kArrives));
  // 10061 is the code SocketErrorCode gives for ECONNREFUSED.
  EXPECT_EQ(errors.front(), 10061);
  client.CloseSocket(outgoing);

  // The server has no error callback, so a failure raises EZlSocketException carrying 10009.
  try {
    server.CloseSocket(-1);
    ADD_FAILURE() << "no exception without an error event";
  } catch (const EZlSocketException& error) {
    EXPECT_EQ(error.ErrorCode(), 10009);
  }
}

}  // namespace
}  // namespace portlib
