#pragma once
// Whether the device can reach the internet, as the game asks it.
namespace rk {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// From the network interfaces: reachable over the local network when any interface other than loopback
// is up and running with an IPv4 or IPv6 address. (A desktop has no carrier data network.)
NetworkReachability DetectReachability();

}  // namespace rk
