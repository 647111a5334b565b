/*
 * Walks the list from getifaddrs until one interface qualifies, then reports the local network; a
 * failed query reads as not reachable.
 */
#include "platform/device/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace rk {

NetworkReachability DetectReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface can be listed without an address, and its ifa_addr is then null.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace rk
