#include "engine/net/net_service.h"

// Which service is current is the same on every platform; only the transfers differ.
namespace tb {
namespace {

NetService*& Installed() {
  static NetService* service = nullptr;
  return service;
}

}  // namespace

NetService& NetService::Current() {
  if (NetService* service = Installed()) return *service;
  static NetService fallback;
  return fallback;
}

void NetService::SetCurrent(NetService* service) {
  Installed() = service;
}

void NetService::ForgetIfCurrent(const NetService* service) {
  if (Installed() == service) Installed() = nullptr;
}

}  // namespace tb
