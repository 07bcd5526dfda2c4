/*
 * Keeps one process-wide socket library state behind a mutex. Load fills the function table with
 * the C library's socket calls, Api hands out that table while it is loaded, and Free empties it.
 * Startup and Cleanup only count users and never fail. SocketErrorCode turns an errno into the
 * socket layer's codes, which are based on 10000.
 */
#include "socket_library.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "error_codes.h"

namespace portlib {

using namespace codes;

namespace {

constexpr int32_t kWouldBlock = 10035;
constexpr int32_t kSocketErrorBase = 10000;

struct TLibraryState {
  std::mutex lock;
  bool loaded = false;
  TZlSocketApi api{};
  int startups = 0;
};

TLibraryState& State() {
  // Built on first use; shared by every socket component in the process.
  static TLibraryState state;
  return state;
}

// The socket layer's error codes are 10000 plus the classic socket error numbers, which the
// message table is keyed on; this system's errno values differ from them, so each is looked up.
struct TErrnoSocketCode {
  int Errno;
  int32_t Code;
};
constexpr TErrnoSocketCode kSocketErrorCodes[] = {
    {EINTR, 10004},           {EBADF, 10009},        {EACCES, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},       {EMFILE, 10024},
    {EAGAIN, 10035},          {EINPROGRESS, 10036},  {EALREADY, 10037},
    {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},        {ENETUNREACH, 10051},  {ENETRESET, 10052},
    {ECONNABORTED, 10053},    {ECONNRESET, 10054},   {ENOBUFS, 10055},
    {EISCONN, 10056},         {ENOTCONN, 10057},     {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},
    {ELOOP, 10062},           {ENAMETOOLONG, 10063}, {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},    {EUSERS, 10068},
    {EDQUOT, 10069},          {ESTALE, 10070},       {EREMOTE, 10071},
};

// Sockets here are plain descriptors, so closing one is close().
int CloseDescriptor(int socket) { return ::close(socket); }

}  // namespace

bool TZlSocketLibrary::Load() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  // Repeated loads keep the existing table, and the result is always true.
  if (s.loaded) return true;
  s.api = {::accept, ::bind, CloseDescriptor, ::connect,    ::getsockopt,
           ::listen, ::recv, ::send,          ::setsockopt, ::socket};
  s.loaded = true;
  return true;
}

void TZlSocketLibrary::Free() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  // Afterwards Api returns null; a table pointer taken earlier now sees empty entries.
  s.api = {};
  s.loaded = false;
}

const TZlSocketApi* TZlSocketLibrary::Api() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  return s.loaded ? &s.api : nullptr;
}

// The requested version is ignored. Each call counts one more start-up, grants kVersion11 and
// returns 0.
int32_t TZlSocketLibrary::Startup(uint16_t, uint16_t& granted) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  ++s.startups;
  granted = kVersion11;
  return 0;
}

void TZlSocketLibrary::Cleanup() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  // The count never goes below zero.
  if (s.startups > 0) --s.startups;
}

int TZlSocketLibrary::StartupCount() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  return s.startups;
}

int32_t SocketErrorCode(int errnoValue) {
  // Checked first so that it always gives 10035. An errno missing from the table gives 10000 plus
  // its value; EINPROGRESS is in the table and gives 10036.
  if (errnoValue == EWOULDBLOCK) return kWouldBlock;
  for (const auto& row : kSocketErrorCodes)
    if (row.Errno == errnoValue) return row.Code;
  return kSocketErrorBase + errnoValue;
}

// Always reports the dial-up load-failure code; nothing is loaded.
int32_t TZlDialUpLibrary::Load() { return kDialUpLoadFail; }

}  // namespace portlib
