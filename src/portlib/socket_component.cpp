/*
 * Wraps the socket calls and turns the readiness of selected sockets into events delivered on the
 * executor's thread. AsyncSelect makes a socket non-blocking, records it in selections_ and starts
 * the watcher thread. The watcher polls each watched socket for its still-enabled events, disables
 * each one as it fires, and Post queues it to the executor, where the hidden window passes it to
 * HandleSocketMessage and on to the user's handler. A call that consumes an event (Recv, Accept, a
 * Send that would block) enables it again through Reenable. Each change to selections_ is made
 * under lock_ and followed by a wake, so the watcher rebuilds its poll set.
 */
#include "socket_component.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "message_table.h"

namespace portlib {

namespace {

// Message table code whose text NotInitialized builds on: the failing code's own text goes where
// kTextPlace appears.
constexpr int32_t kNotInitialized = 9004;
constexpr std::string_view kTextPlace = "%s";
// A listening socket is polled for input (an accept), the others for input, output and hang-up.
constexpr short kHangUp = POLLHUP | POLLRDHUP | POLLERR;

}  // namespace

// ---- The exception ----

EZlSocketException::EZlSocketException(int32_t code)
    : EZlSocketException(code, MessageForCode(code)) {}

// Only the first "%s" is replaced; a text without one is kept as it is. The exception carries the
// given code, not 9004.
EZlSocketException EZlSocketException::NotInitialized(int32_t code) {
  std::string text = MessageForCode(kNotInitialized);
  if (auto place = text.find(kTextPlace); place != std::string::npos)
    text.replace(place, kTextPlace.size(), MessageForCode(code));
  return EZlSocketException(code, text);
}

// ---- The hidden window ----

class TZlSocket::TSocketWindow : public TZlWindow {
 public:
  TSocketWindow(TZlExecutor& executor, TZlSocket& owner) : TZlWindow(executor), owner_(owner) {}
  // Only kSocketMessage is forwarded; any other message is ignored.
  void HandleTriggerMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    if (message == kSocketMessage) owner_.HandleSocketMessage(wParam, lParam);
  }

 private:
  TZlSocket& owner_;
};

// ---- Start-up and release ----

TZlSocket::TZlSocket(TZlExecutor& executor) : executor_(executor) {
  // Without the library the window is never made, so Api throws 9002 and Post drops every event.
  if (!TZlSocketLibrary::Load()) {
    startupResult_ = kLoadFailed;
    return;
  }
  uint16_t granted = 0;
  startupResult_ = TZlSocketLibrary::Startup(TZlSocketLibrary::kVersion11, granted);
  // started_ follows the start-up call alone, so a wrong version (9003) still leaves a start-up
  // for the destructor's Cleanup to balance.
  started_ = startupResult_ == 0;
  if (started_ && granted != TZlSocketLibrary::kVersion11) startupResult_ = kWrongVersion;
  if (startupResult_ == 0) window_ = std::make_unique<TSocketWindow>(executor_, *this);
}

// Order matters: clearing the shared flag makes callbacks already queued skip the window, and
// stopping the watcher ends new posts before the library count drops and the window goes.
TZlSocket::~TZlSocket() {
  SendFreeNotifications();
  *alive_ = false;
  StopWatcher();  // no socket event is posted or waited for after this
  if (started_) TZlSocketLibrary::Cleanup();
  window_.reset();
}

// Also throws 9002 when the library was freed after a successful start-up.
const TZlSocketApi& TZlSocket::Api() const {
  if (startupResult_ != 0) throw EZlSocketException::NotInitialized(startupResult_);
  const TZlSocketApi* api = TZlSocketLibrary::Api();
  if (!api) throw EZlSocketException::NotInitialized(kLoadFailed);
  return *api;
}

// errno is translated to a socket code. With wouldBlockIsFine, 10035 returns -1 quietly; any other
// error goes to OnError, or is thrown without one. The handler is copied so that it stays alive
// even if it replaces onError_ while running.
int TZlSocket::Failed(int socket, bool wouldBlockIsFine) {
  const int32_t error = SocketErrorCode(errno);
  if (wouldBlockIsFine && error == kWouldBlock) return -1;
  if (!onError_) throw EZlSocketException(error);
  TSocketErrorEvent handler = onError_;
  handler(*this, socket, error);
  return -1;
}

// ---- The wrappers ----

int TZlSocket::Socket() {
  int socket = Api().Socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return socket < 0 ? Failed(socket, false) : socket;
}

int TZlSocket::Bind(int socket, const sockaddr_in& address) {
  if (Api().Bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
    return Failed(socket, false);
  return 0;
}

int TZlSocket::Connect(int socket, const sockaddr_in& address) {
  // An immediate connection is marked connected and its connect event posted at once. Both do
  // nothing unless the socket was selected.
  if (Api().Connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    MarkState(socket, false, false, true);
    Post(socket, kFdConnect, 0);
    return 0;
  }
  // A connection under way on a socket that does not block is reported as "would block", which is
  // no error; the connect event tells how it ended. The watcher looks at the socket only from now
  // on, since an unconnected one reads as writable and hung up.
  if (errno == EINPROGRESS || errno == EWOULDBLOCK) {
    MarkState(socket, false, true);
    // Rewritten so that Failed sees 10035 and stays quiet. EINPROGRESS would map to 10036 and be
    // reported as an error.
    errno = EWOULDBLOCK;
  }
  return Failed(socket, true);
}

int TZlSocket::Listen(int socket, int backlog) {
  if (Api().Listen(socket, backlog) < 0) return Failed(socket, true);
  // Switches the watcher to waiting for input, which it delivers as accept events.
  MarkState(socket, true, false);
  return 0;
}

int TZlSocket::Accept(int socket, sockaddr_in* address) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  int accepted = Api().Accept(socket, reinterpret_cast<sockaddr*>(&peer), &size);
  // Re-enabled before the result is checked, so a failed accept still gets the next accept event.
  Reenable(socket, kFdAccept);
  if (accepted < 0) return Failed(socket, false);
  if (address) *address = peer;
  return accepted;
}

int TZlSocket::Recv(int socket, void* buffer, int size, int flags) {
  ssize_t got = Api().Recv(socket, buffer, static_cast<size_t>(size), flags);
  // A result of 0 is the peer's orderly close. The read event is asked for again whatever the
  // outcome.
  Reenable(socket, kFdRead);
  return got < 0 ? Failed(socket, true) : static_cast<int>(got);
}

int TZlSocket::Send(int socket, const void* buffer, int size, int flags) {
  // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE.
  ssize_t sent = Api().Send(socket, buffer, static_cast<size_t>(size), flags | MSG_NOSIGNAL);
  if (sent >= 0) return static_cast<int>(sent);
  // The write event tells when there is room again.
  if (errno == EAGAIN || errno == EWOULDBLOCK) Reenable(socket, kFdWrite);
  return Failed(socket, true);
}

int TZlSocket::SetSockOpt(int socket, int level, int option, const void* value, socklen_t size) {
  if (Api().SetSockOpt(socket, level, option, value, size) < 0) return Failed(socket, false);
  return 0;
}

int TZlSocket::CloseSocket(int socket) {
  const TZlSocketApi& api = Api();
  {
    std::lock_guard guard(lock_);
    // The selection goes and the watcher is woken before the descriptor closes, so the next poll
    // set no longer holds it.
    selections_.erase(socket);
  }
  wake_.Signal();
  if (api.CloseSocket(socket) < 0) return Failed(socket, false);
  return 0;
}

int TZlSocket::AsyncSelect(int socket, uint32_t events) {
  // Called only for its check: it throws when start-up failed.
  Api();
  int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) return Failed(socket, false);
  {
    std::lock_guard guard(lock_);
    if (events == 0) {
      selections_.erase(socket);
    } else {
      // Reselecting keeps the entry's Listening, Connecting and Connected flags, but resets
      // Enabled to the full new set.
      TSelection& selection = selections_[socket];
      selection.Events = events;
      selection.Enabled = events;
      // An accepted socket arrives connected.
      sockaddr_in peer{};
      socklen_t size = sizeof peer;
      if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) == 0)
        selection.Connected = true;
    }
  }
  // Does nothing when the watcher already runs. The wake makes it pick up the new selection.
  StartWatcher();
  wake_.Signal();
  return 0;
}

void TZlSocket::Reenable(int socket, uint32_t events) {
  {
    std::lock_guard guard(lock_);
    auto it = selections_.find(socket);
    if (it == selections_.end()) return;
    // Only bits the socket selected are enabled again. An unselected socket is ignored.
    it->second.Enabled |= it->second.Events & events;
  }
  wake_.Signal();
}

void TZlSocket::MarkState(int socket, bool listening, bool connecting, bool connected) {
  {
    std::lock_guard guard(lock_);
    auto it = selections_.find(socket);
    if (it == selections_.end()) return;
    it->second.Listening = listening;
    it->second.Connecting = connecting;
    it->second.Connected = connected;
  }
  wake_.Signal();  // the watcher waits for other things now
}

// ---- Socket events ----

void TZlSocket::Post(int socket, uint32_t event, int32_t error) {
  // Checks Events (selected), not Enabled. The watcher has already cleared the Enabled bit when it
  // posts.
  if (!window_) return;
  std::lock_guard guard(lock_);
  auto it = selections_.find(socket);
  if (it == selections_.end() || !(it->second.Events & event)) return;
  // The error goes in the high 16 bits and the event in the low 16. For example, error 10061 with
  // kFdConnect (16) gives (10061 << 16) | 16.
  const auto lParam = static_cast<int32_t>((static_cast<uint32_t>(error) << 16) | event);
  executor_.Post([alive = alive_, window = window_.get(), socket, lParam] {
    if (*alive) window->HandleTriggerMessage(kSocketMessage, static_cast<uint32_t>(socket), lParam);
  });
}

void TZlSocket::HandleSocketMessage(uint32_t wParam, int32_t lParam) {
  const int socket = static_cast<int>(wParam);
  const auto event = static_cast<uint32_t>(lParam) & 0xFFFF;
  const auto error = static_cast<int32_t>(static_cast<uint32_t>(lParam) >> 16);
  // An event carrying an error goes only to the error handler, never to the event's own handler.
  if (error != 0) {
    if (!onError_) throw EZlSocketException(error);
    TSocketErrorEvent handler = onError_;
    handler(*this, socket, error);
    return;
  }
  TSocketEvent handler;
  switch (event) {
    case kFdAccept:
      handler = onAccept_;
      break;
    case kFdConnect:
      handler = onConnect_;
      break;
    case kFdClose:
      handler = onDisconnect_;
      break;
    case kFdRead:
      handler = onRead_;
      break;
    case kFdWrite:
      handler = onWrite_;
      break;
    // An unknown event leaves handler empty, so nothing is called.
    default:
      break;
  }
  if (handler) handler(*this, socket);
}

// ---- The watcher ----

void TZlSocket::StartWatcher() {
  if (watcher_.joinable()) return;
  // Without a wake descriptor no watcher starts, and selected sockets get no events.
  if (!wake_.Open()) return;
  stop_ = false;
  watcher_ = std::thread(&TZlSocket::WatchSockets, this);
}

void TZlSocket::StopWatcher() {
  stop_ = true;
  wake_.Signal();
  // Signalled after stop_ is set, so a watcher blocked in poll wakes and sees it.
  if (watcher_.joinable()) watcher_.join();
  wake_.Close();
}

void TZlSocket::WatchSockets() {
  while (!stop_) {
    // Index 0 is always the wake descriptor. The sockets after it are rebuilt from selections_ on
    // each pass.
    std::vector<pollfd> watched{{wake_.Fd(), POLLIN, 0}};
    {
      std::lock_guard guard(lock_);
      for (const auto& [socket, s] : selections_) {
        if (!s.Watched()) continue;
        short events = 0;
        if (s.Enabled & (kFdRead | kFdAccept)) events |= POLLIN;
        if ((s.Enabled & kFdWrite) || (s.Connecting && (s.Enabled & kFdConnect))) events |= POLLOUT;
        // POLLRDHUP is asked for only when close is enabled, but poll reports hang-up and error
        // whatever is asked.
        if (s.Enabled & kFdClose) events |= POLLRDHUP;
        if (events) watched.push_back({socket, events, 0});
      }
    }
    // EINTR just starts a new pass. Any other poll error ends the watcher thread.
    if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) return;
    if (watched[0].revents) wake_.Drain();
    for (size_t i = 1; i < watched.size(); ++i) {
      const pollfd& p = watched[i];
      if (p.revents == 0) continue;
      std::vector<std::pair<uint32_t, int32_t>> events;  // event, error
      {
        std::lock_guard guard(lock_);
        auto it = selections_.find(p.fd);
        // The socket was closed or deselected while poll ran.
        if (it == selections_.end()) continue;
        TSelection& s = it->second;
        // Delivers each enabled event once and clears its bit until a consuming call enables it
        // again.
        auto take = [&](uint32_t event, int32_t error = 0) {
          if (!(s.Enabled & event)) return;
          s.Enabled &= ~event;
          events.emplace_back(event, error);
        };
        // A connection under way finishes on writable or hang-up. SO_ERROR tells success (0) from
        // the socket error that ended it.
        if (s.Connecting && (p.revents & (POLLOUT | kHangUp))) {
          int error = 0;
          socklen_t size = sizeof error;
          ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &size);
          s.Connecting = false;
          s.Connected = error == 0;
          take(kFdConnect, error ? SocketErrorCode(error) : 0);
          if (error) s.Enabled = 0;  // a connection that failed has nothing more to tell
        }
        int unread = 0;
        if ((p.revents & POLLIN) && s.Listening) {
          take(kFdAccept);
        } else if ((p.revents & POLLIN) && (s.Enabled & kFdRead)) {
          // Input with nothing to read is the end of the stream.
          if (::ioctl(p.fd, FIONREAD, &unread) == 0 && unread > 0)
            take(kFdRead);
          else
            s.Enabled &=
                ~kFdRead;  // the end of the stream: nothing to read until a recv asks again
        }
        if (p.revents & POLLOUT) take(kFdWrite);
        // The close comes once the data before it has been read.
        if ((p.revents & kHangUp) && unread == 0) take(kFdClose);
      }
      // Posted after lock_ is released, since Post takes lock_ itself.
      for (auto [event, error] : events) Post(p.fd, event, error);
    }
  }
}

// ---- The device socket ----

size_t TZlDeviceSocket::ConnectionCount() const {
  // Counted under the connections lock, which is mutable so this const method can take it.
  std::lock_guard guard(connectionsLock_);
  return connections_.size();
}

}  // namespace portlib
