/*
 * Decides whether an address may be opened and builds the command for it. CheckOpenAddress runs
 * from coarse to fine and returns at the first failure: length and raw bytes, scheme, permitted
 * characters and escapes, then port and host. The later steps rely on the earlier ones, so their
 * order matters.
 */
#include "platform/device/open_address.h"

#include <cctype>
#include <string>

namespace rk {
namespace {

AddressCheck Refuse(std::string reason) { return {false, std::move(reason)}; }

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool AllowedCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '&':
    case '=':
    case '+':
    case ',':
    case '%':
      return true;
    default:
      return false;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

}  // namespace

AddressCheck CheckOpenAddress(std::string_view address) {
  if (address.empty()) return Refuse("empty address");
  if (address.size() > kMaxAddressLength) return Refuse("longer than 2048 characters");
  // Running this first means the reasons built further down, which quote the scheme or a
  // character, hold printable ASCII.
  for (char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') return Refuse("contains a space");
    if (c < 0x20 || c == 0x7f) return Refuse("contains a control character");
    if (c >= 0x80) return Refuse("contains a non-ASCII character");
  }

  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return Refuse("no scheme");
  const std::string scheme = Lower(address.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "market")
    return Refuse("scheme '" + scheme + "' is not allowed (only http, https and market)");
  // substr stops at the end of the address, so a bare "http:" yields ":" and is refused here; past
  // this line host_start cannot exceed the size.
  if (address.substr(colon, 3) != "://") return Refuse("'" + scheme + ":' must be followed by //");

  for (size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (!AllowedCharacter(c)) return Refuse(std::string("contains '") + c + "'");
    if (c == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
      return Refuse("malformed percent escape");
  }

  const size_t host_start = colon + 3;
  const size_t host_end = address.find_first_of("/?#", host_start);
  std::string_view authority = address.substr(
      host_start, host_end == std::string_view::npos ? std::string_view::npos : host_end - host_start);
  std::string_view port;
  // The first colon starts the port, since '@' and '[' were refused above and neither user details
  // nor a bracketed IPv6 host can occur. "host:8080" splits into "host" and "8080".
  if (const size_t p = authority.find(':'); p != std::string_view::npos) {
    port = authority.substr(p + 1);
    authority = authority.substr(0, p);
    if (port.empty() || port.size() > 5) return Refuse("bad port");
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return Refuse("bad port");
  }
  if (authority.empty()) return Refuse("no host");
  for (char c : authority)
    if (!HostCharacter(c)) return Refuse("bad host name");
  if (authority.front() == '.' || authority.front() == '-' || authority.back() == '-')
    return Refuse("bad host name");
  return {true, {}};
}

std::vector<std::string> OpenAddressCommand(std::string_view address) {
  return {"xdg-open", std::string(address)};
}

}  // namespace rk
