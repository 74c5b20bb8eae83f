// A page has no TCP: a sync editor is for the desktop program.
#include "os/tcp_client.h"

namespace platform {

bool lookUpTcpAddress(const std::string&, int, TcpAddress*, std::string* error) {
  *error = "not in the page";
  return false;
}

TcpClient::~TcpClient() = default;

void TcpClient::close() {}

TcpState TcpClient::connect(const TcpAddress&, std::string* error) {
  *error = "not in the page";
  return TcpState::Closed;
}

TcpState TcpClient::state(std::string*) { return TcpState::Closed; }

long TcpClient::receive(void*, std::size_t, std::string*) { return -1; }

long TcpClient::send(const void*, std::size_t, std::string*) { return -1; }

}  // namespace platform
