/*
 * Resolves a host and runs one non-blocking TCP connection over POSIX sockets. The looked-up
 * address goes as raw sockaddr bytes to connect, which either finishes at once or leaves the
 * attempt pending for state to settle. The descriptor and the pending flag are shared by the
 * methods, and a failure that loses the connection goes through close, so later calls find no
 * socket.
 */
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/tcp_client.h"

namespace platform {

bool lookUpTcpAddress(const std::string& host, int port, TcpAddress* address, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (status != 0) {
    *error = gai_strerror(status);
    return false;
  }
  if (found->ai_addrlen > sizeof address->bytes) {
    freeaddrinfo(found);
    *error = "an address too long for the program";
    return false;
  }
  // The address lives in getaddrinfo's list, so it is copied out before the list is freed.
  std::memcpy(address->bytes, found->ai_addr, found->ai_addrlen);
  address->length = static_cast<int>(found->ai_addrlen);
  freeaddrinfo(found);
  return true;
}

TcpClient::~TcpClient() { close(); }

// Safe to repeat: with no socket it only resets the fields, so connect, the error paths and the
// destructor can all call it.
void TcpClient::close() {
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
  socket_ = -1;
  connecting_ = false;
}

TcpState TcpClient::connect(const TcpAddress& address, std::string* error) {
  close();
  const auto* where = reinterpret_cast<const sockaddr*>(address.bytes);
  const int fd = ::socket(where->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::strerror(errno);
    return TcpState::Closed;
  }
  socket_ = fd;
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small messages, sent at once
  if (::connect(fd, where, static_cast<socklen_t>(address.length)) == 0) return TcpState::Open;
  // A non-blocking connect normally ends here: EINPROGRESS means the handshake goes on in the
  // background.
  if (errno == EINPROGRESS) {
    connecting_ = true;
    return TcpState::Connecting;
  }
  *error = std::strerror(errno);
  close();
  return TcpState::Closed;
}

TcpState TcpClient::state(std::string* error) {
  if (socket_ < 0) return TcpState::Closed;
  if (!connecting_) return TcpState::Open;
  pollfd ready{static_cast<int>(socket_), POLLOUT, 0};
  // With a timeout of 0, poll only looks; a result of 0 means the handshake is still undecided.
  if (::poll(&ready, 1, 0) == 0) return TcpState::Connecting;
  int failure = 0;
  socklen_t length = sizeof failure;
  // A refused attempt also ends the poll, so SO_ERROR tells success (0) from failure.
  if (getsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
  if (failure != 0) {
    *error = std::strerror(failure);
    close();
    return TcpState::Closed;
  }
  connecting_ = false;
  return TcpState::Open;
}

long TcpClient::receive(void* data, std::size_t size, std::string* error) {
  if (socket_ < 0) return -1;
  const ssize_t got = ::recv(static_cast<int>(socket_), data, size, 0);
  if (got > 0) return static_cast<long>(got);
  // Nothing waiting or an interrupted call keeps the connection; a recv of 0 is the peer's orderly
  // end and falls through to close.
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  *error = got == 0 ? "the connection was closed" : std::strerror(errno);
  close();
  return -1;
}

long TcpClient::send(const void* data, std::size_t size, std::string* error) {
  if (socket_ < 0) return -1;
  // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE.
  const ssize_t sent = ::send(static_cast<int>(socket_), data, size, MSG_NOSIGNAL);
  if (sent >= 0) return static_cast<long>(sent);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  *error = std::strerror(errno);
  close();
  return -1;
}

}  // namespace platform
