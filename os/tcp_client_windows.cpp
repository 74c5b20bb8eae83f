/*
 * Resolves a host and runs one non-blocking TCP connection over Winsock. Lookup and connect first
 * make sure Winsock is started, since either may be the first to use it. An attempt that connect
 * leaves pending is settled by later calls to state, which polls with select. Errors come from
 * WSAGetLastError rather than errno, and losing the connection closes the socket, so later calls
 * return at once.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "os/tcp_client.h"

namespace platform {

namespace {

// Winsock is started once, at the first use, and left running for the rest of the process.
bool winsockStarted(std::string* error) {
  // A function-local static runs its initializer once, even with several threads calling; a failed
  // start is therefore remembered and reported again on each call, not retried.
  static const int status = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (status != 0) *error = "Winsock did not start (error " + std::to_string(status) + ")";
  return status == 0;
}

std::string socketError(int code) { return "socket error " + std::to_string(code); }

// SOCKET is unsigned and INVALID_SOCKET has all bits set, which is -1 as intptr_t; hence the tests
// against -1 here rather than for a negative value.
SOCKET handleOf(std::intptr_t socket) { return static_cast<SOCKET>(socket); }

}  // namespace

bool lookUpTcpAddress(const std::string& host, int port, TcpAddress* address, std::string* error) {
  if (!winsockStarted(error)) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (status != 0) {
    *error = socketError(status);
    return false;
  }
  if (found->ai_addrlen > sizeof address->bytes) {
    freeaddrinfo(found);
    *error = "an address too long for the program";
    return false;
  }
  // Copied before freeaddrinfo releases the list that holds it; an IPv4 address, for example,
  // takes 16 of the 128 bytes.
  std::memcpy(address->bytes, found->ai_addr, found->ai_addrlen);
  address->length = static_cast<int>(found->ai_addrlen);
  freeaddrinfo(found);
  return true;
}

TcpClient::~TcpClient() { close(); }

void TcpClient::close() {
  if (socket_ != -1) closesocket(handleOf(socket_));
  socket_ = -1;
  connecting_ = false;
}

TcpState TcpClient::connect(const TcpAddress& address, std::string* error) {
  close();
  if (!winsockStarted(error)) return TcpState::Closed;
  const auto* where = reinterpret_cast<const sockaddr*>(address.bytes);
  const SOCKET handle = ::socket(where->sa_family, SOCK_STREAM, IPPROTO_TCP);
  if (handle == INVALID_SOCKET) {
    *error = socketError(WSAGetLastError());
    return TcpState::Closed;
  }
  socket_ = static_cast<std::intptr_t>(handle);
  u_long nonBlocking = 1;
  // Set before connecting, so that connect itself returns at once too.
  ioctlsocket(handle, FIONBIO, &nonBlocking);
  const BOOL on = TRUE;
  setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  if (::connect(handle, where, address.length) == 0) return TcpState::Open;
  // Read straight away, because a later Winsock call, such as the closesocket in close, may
  // replace the code.
  const int code = WSAGetLastError();
  // Winsock reports a connect under way as WSAEWOULDBLOCK, where POSIX systems use EINPROGRESS.
  if (code == WSAEWOULDBLOCK) {
    connecting_ = true;
    return TcpState::Connecting;
  }
  *error = socketError(code);
  close();
  return TcpState::Closed;
}

TcpState TcpClient::state(std::string* error) {
  if (socket_ == -1) return TcpState::Closed;
  if (!connecting_) return TcpState::Open;
  const SOCKET handle = handleOf(socket_);
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(handle, &writable);
  FD_SET(handle, &failed);
  timeval now{0, 0};
  // The zero timeout makes select return at once, and its first argument is ignored on Windows.
  // Neither set ready means the attempt is still going on.
  if (select(0, nullptr, &writable, &failed, &now) <= 0) return TcpState::Connecting;
  // Winsock signals a failed connect through the except set and a finished one through the write
  // set, so both are watched and the failure is looked at first.
  if (FD_ISSET(handle, &failed)) {
    int code = 0;
    int length = sizeof code;
    getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &length);
    *error = code == WSAECONNREFUSED ? "Connection refused" : socketError(code);
    close();
    return TcpState::Closed;
  }
  connecting_ = false;
  return TcpState::Open;
}

long TcpClient::receive(void* data, std::size_t size, std::string* error) {
  if (socket_ == -1) return -1;
  const int got = ::recv(handleOf(socket_), static_cast<char*>(data), static_cast<int>(size), 0);
  if (got > 0) return got;
  // No data yet leaves the connection open; a recv of 0 means the peer has closed its side, and is
  // handled like a loss.
  if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  *error = got == 0 ? "the connection was closed" : socketError(WSAGetLastError());
  close();
  return -1;
}

long TcpClient::send(const void* data, std::size_t size, std::string* error) {
  if (socket_ == -1) return -1;
  const int sent = ::send(handleOf(socket_), static_cast<const char*>(data), static_cast<int>(size), 0);
  if (sent >= 0) return sent;
  // A full send buffer is no loss: 0 tells the caller to offer the same bytes again later.
  if (WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  *error = socketError(WSAGetLastError());
  close();
  return -1;
}

}  // namespace platform
