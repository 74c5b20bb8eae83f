#pragma once
// A TCP client whose calls never wait on the network: the connection is made, read and
// written a step at a time, each step returning at once with what the system has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// A server's address as the system takes it, looked up once.
struct TcpAddress {
  alignas(8) unsigned char bytes[128] = {};  // a sockaddr of the family's
  int length = 0;                 // bytes of it in use; 0: no address
};

// Looks up `host` (a name or a numeric address) and `port`: the first address found for a
// stream. False with the reason in `error`. A name lookup may wait for the resolver: call it
// once, before the frames.
bool lookUpTcpAddress(const std::string& host, int port, TcpAddress* address, std::string* error);

enum class TcpState {
  Closed,      // never opened, closed, refused or lost: `error` of the last call says why
  Connecting,  // the connection is being made
  Open,
};

class TcpClient {
 public:
  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;
  // The connection moves; the one moved from is Closed.
  TcpClient(TcpClient&& other) noexcept
      : socket_(std::exchange(other.socket_, -1)), connecting_(std::exchange(other.connecting_, false)) {}
  TcpClient& operator=(TcpClient&& other) noexcept {
    if (this != &other) {
      close();
      socket_ = std::exchange(other.socket_, -1);
      connecting_ = std::exchange(other.connecting_, false);
    }
    return *this;
  }

  // Starts connecting (a connection already open is closed first): Connecting, Open, or
  // Closed with the reason.
  TcpState connect(const TcpAddress& address, std::string* error);
  // Where a connection started by connect has got to.
  TcpState state(std::string* error);
  // Up to `size` bytes that have arrived: the count, 0 when none has, -1 once the connection is
  // closed or lost (it is then Closed, with the reason).
  long receive(void* data, std::size_t size, std::string* error);
  // As many of `size` bytes as the system takes now: the count (0 when it takes none), or -1
  // once the connection is lost.
  long send(const void* data, std::size_t size, std::string* error);
  void close();

 private:
  std::intptr_t socket_ = -1;  // -1: none
  bool connecting_ = false;
};

}  // namespace platform
