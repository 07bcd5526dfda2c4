#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace portlib {

// The socket calls the socket layer makes, filled when the socket library is loaded.
struct TZlSocketApi {
  int (*Accept)(int socket, sockaddr* address, socklen_t* size);
  int (*Bind)(int socket, const sockaddr* address, socklen_t size);
  int (*CloseSocket)(int socket);
  int (*Connect)(int socket, const sockaddr* address, socklen_t size);
  int (*GetSockOpt)(int socket, int level, int option, void* value, socklen_t* size);
  int (*Listen)(int socket, int backlog);
  ssize_t (*Recv)(int socket, void* buffer, size_t size, int flags);
  ssize_t (*Send)(int socket, const void* buffer, size_t size, int flags);
  int (*SetSockOpt)(int socket, int level, int option, const void* value, socklen_t size);
  int (*Socket)(int domain, int type, int protocol);
};

// The socket library of the process. The sockets are the C library's, so loading always finds
// every entry point; the table stays so tests can put failing entries behind it. Loading and
// freeing happen on the program's main thread.
class TZlSocketLibrary {
 public:
  // The version of the socket service the layer asks for and accepts (1.1).
  static constexpr uint16_t kVersion11 = 0x0101;

  // LoadSocketLibrary: loads once and fills the table; true when every entry was found.
  static bool Load();
  // At program end: the table is cleared.
  static void Free();
  // The table; nullptr until loaded.
  static const TZlSocketApi* Api();

  // The start-up and clean-up of the socket service, counted: 0 or a socket error code; the
  // version granted is always 1.1.
  static int32_t Startup(uint16_t requested, uint16_t& granted);
  static void Cleanup();
  static int StartupCount();
};

// The socket layer's error code of an errno value: 10000 plus the classic socket error number
// (10061 for a refused connection), which the message table's socket group is keyed on; 10035
// "would block" for EAGAIN.
int32_t SocketErrorCode(int errnoValue);

// The dial-up library. The program has none: its table of 36 entry points stays empty and
// loading fails with -13980 ("Failed to find/load RASAPI32.DLL").
class TZlDialUpLibrary {
 public:
  static constexpr size_t kEntryPoints = 36;
  // Sizes of the records passed to the library.
  static constexpr std::array<size_t, 6> kRecordSizes = {240, 296, 36, 40, 44, 88};

  static int32_t Load();
  static void Free() {}
  static bool Loaded() { return false; }
};

}  // namespace portlib
