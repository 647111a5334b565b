#pragma once
// The check every address passes before the game opens it in the browser, and the command that opens it.
// Accepted: http://, https:// and market:// (an app-store page) addresses of printable ASCII with a host
// name. Refused: every other scheme (file:, javascript:, data:, intent:, ...), spaces, control and
// non-ASCII characters, characters a shell or a URL parser would treat specially (; | ` $ ( ) < > \ " '
// { } [ ] ^ ! * @), malformed percent escapes, and addresses longer than 2048 characters. `&` is allowed:
// it separates query parameters, and the address never passes through a shell.
#include <string>
#include <string_view>
#include <vector>

namespace rk {

inline constexpr size_t kMaxAddressLength = 2048;

struct AddressCheck {
  bool ok = false;
  std::string reason;  // why it was refused; empty when ok
};

AddressCheck CheckOpenAddress(std::string_view address);

// The argument vector that opens an accepted address on the desktop: {"xdg-open", address}. The address is
// one argument of its own; it cannot start with '-' since it starts with its scheme.
std::vector<std::string> OpenAddressCommand(std::string_view address);

}  // namespace rk
