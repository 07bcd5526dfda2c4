#pragma once

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base_component.h"
#include "executor.h"
#include "socket_library.h"
#include "wake_fd.h"

namespace portlib {

// A failure of the socket layer: ErrorCode and the message table's text of the code.
class EZlSocketException : public std::runtime_error {
 public:
  explicit EZlSocketException(int32_t code);
  // An operation found the start-up failed: "Winsock not initialized - " and the text of the code.
  static EZlSocketException NotInitialized(int32_t code);

  int32_t ErrorCode() const { return errorCode_; }

 private:
  EZlSocketException(int32_t code, const std::string& text)
      : std::runtime_error(text), errorCode_(code) {}
  int32_t errorCode_;
};

// One user of the socket layer: thin wrappers of the socket calls and the events of the sockets it
// selected, delivered on the executor's thread as message 2833 to its hidden window.
//
// Each operation raises EZlSocketException when the start-up failed (9002 the library could not be
// loaded, 9003 the wrong version). A call that fails returns -1 and reports the socket error code
// through OnError, except "would block" (10035) for connect, listen, recv and send; without an
// OnError handler the error raises EZlSocketException. Sockets are the C library's descriptors;
// a thread of the component watches the selected ones and posts their events (read, write,
// accept, connect, close) to the hidden window as message 2833, each once until the call that
// consumes it (recv, send that would block, accept) asks for it again.
class TZlSocket : public TZlBaseComponent {
 public:
  static constexpr uint32_t kSocketMessage = 2833;
  static constexpr uint32_t kFdRead = 1, kFdWrite = 2, kFdAccept = 8, kFdConnect = 16,
                            kFdClose = 32;
  static constexpr int32_t kLoadFailed = 9002;
  static constexpr int32_t kWrongVersion = 9003;
  static constexpr int32_t kWouldBlock = 10035;

  using TSocketEvent = std::function<void(TZlSocket& owner, int socket)>;
  using TSocketErrorEvent = std::function<void(TZlSocket& owner, int socket, int32_t error)>;

  explicit TZlSocket(TZlExecutor& executor);
  ~TZlSocket() override;

  // 0 when the socket service started, else 9002, 9003 or the start-up's error.
  int32_t StartupResult() const { return startupResult_; }

  int Socket();  // always an internet stream socket
  int Bind(int socket, const sockaddr_in& address);
  int Connect(int socket, const sockaddr_in& address);
  int Listen(int socket, int backlog);
  // Fills the 16-byte address of the peer when one is given.
  int Accept(int socket, sockaddr_in* address);
  int Recv(int socket, void* buffer, int size, int flags = 0);
  int Send(int socket, const void* buffer, int size, int flags = 0);
  int SetSockOpt(int socket, int level, int option, const void* value, socklen_t size);
  int CloseSocket(int socket);
  // The events (kFd... bits) of the socket to deliver; 0 stops them. The socket no longer blocks.
  int AsyncSelect(int socket, uint32_t events);

  void SetOnAccept(TSocketEvent e) { onAccept_ = std::move(e); }
  void SetOnConnect(TSocketEvent e) { onConnect_ = std::move(e); }
  void SetOnDisconnect(TSocketEvent e) { onDisconnect_ = std::move(e); }
  void SetOnRead(TSocketEvent e) { onRead_ = std::move(e); }
  void SetOnWrite(TSocketEvent e) { onWrite_ = std::move(e); }
  void SetOnError(TSocketErrorEvent e) { onError_ = std::move(e); }

 private:
  class TSocketWindow;
  struct TSelection {
    uint32_t Events = 0;   // selected
    uint32_t Enabled = 0;  // not yet delivered since last asked for
    bool Listening = false;
    bool Connecting = false;
    bool Connected = false;
    // A socket that neither listens nor has a connection under way or made reads as writable
    // and hung up; the watcher leaves it alone until it does.
    bool Watched() const { return Listening || Connecting || Connected; }
  };

  const TZlSocketApi& Api() const;
  int Failed(int socket, bool wouldBlockIsFine);
  void Reenable(int socket, uint32_t events);
  void MarkState(int socket, bool listening, bool connecting, bool connected = false);
  void HandleSocketMessage(uint32_t wParam, int32_t lParam);
  void StartWatcher();
  void StopWatcher();
  void WatchSockets();
  void Post(int socket, uint32_t event, int32_t error);

  TZlExecutor& executor_;
  int32_t startupResult_ = 0;
  bool started_ = false;
  std::unique_ptr<TSocketWindow> window_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::mutex lock_;
  std::map<int, TSelection> selections_;
  TWakeFd wake_;
  std::atomic<bool> stop_{false};
  std::thread watcher_;

  TSocketEvent onAccept_, onConnect_, onDisconnect_, onRead_, onWrite_;
  TSocketErrorEvent onError_;
};

// The socket component of the socket dispatcher: a terminal type for telnet ("vt100") and a
// lock over its connections. The program keeps one, made at start-up; no connection is ever
// made through it.
class TZlDeviceSocket : public TZlSocket {
 public:
  using TZlSocket::TZlSocket;

  const std::string& TerminalType() const { return terminalType_; }
  void SetTerminalType(std::string type) { terminalType_ = std::move(type); }
  size_t ConnectionCount() const;

 private:
  std::string terminalType_ = "vt100";
  mutable std::mutex connectionsLock_;
  std::vector<int> connections_;
};

}  // namespace portlib
