/*
 * Pins down which addresses may be opened and the exact reason given for each refusal. A table
 * runs through CheckOpenAddress, which returns a verdict together with a reason that stays empty
 * on success. A separate test looks at OpenAddressCommand, which turns an address into the program
 * and its argument. The reasons are compared word for word, so rewording a message means changing
 * the table too.
 */
#include "platform/device/open_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::testing {
namespace {

// The address is a std::string and not a C string, so that a row can carry a NUL byte inside it.
struct AddressCase {
  std::string address;
  bool ok;
  std::string reason;
};

// The scheme is matched without regard to case, so HTTPS passes. Where several faults meet, the
// row fixes which one is named: the same semicolon is reported as a space when a space follows
// later. The NUL row gives its length, 18 characters plus the NUL and one letter, because a plain
// literal would end at the NUL. The last row is 18 + 2100 = 2118 characters, over the limit of
// 2048.
TEST(OpenAddress, OnlyWebAndStoreAddressesOfPlainCharactersPass) {
  const std::vector<AddressCase> cases = {
      {"https://play.google.com/store/apps/details?id=com.example.game&hl=en", true, ""},
      {"http://example.com", true, ""},
      {"HTTPS://Example.com/Privacy-Policy.html#top", true, ""},
      {"market://details?id=com.example.game", true, ""},
      {"https://example.com:8443/a%20b", true, ""},
      {"https://x.example/;touch /tmp/pwned", false, "contains a space"},
      {"https://x.example/;touch", false, "contains ';'"},
      {"https://x.example/|cat", false, "contains '|'"},
      {"https://x.example/$(id)", false, "contains '$'"},
      {"https://x.example/`id`", false, "contains '`'"},
      {"https://x.example/a>b", false, "contains '>'"},
      {"https://x.example/'quoted'", false, "contains '''"},
      {"https://x.example/\"q\"", false, "contains '\"'"},
      {"https://x.example/a\\b", false, "contains '\\'"},
      {"https://good.example@evil.example/", false, "contains '@'"},
      {"https://x.example/\nline", false, "contains a control character"},
      {std::string("https://x.example/\0a", 20), false, "contains a control character"},
      {"https://x.example/caf\xc3\xa9", false, "contains a non-ASCII character"},
      {"https://x.example/%zz", false, "malformed percent escape"},
      {"https://x.example/%4", false, "malformed percent escape"},
      {"file:///etc/passwd", false, "scheme 'file' is not allowed (only http, https and market)"},
      {"javascript:alert(1)", false, "scheme 'javascript' is not allowed (only http, https and market)"},
      {"data:text/html,hi", false, "scheme 'data' is not allowed (only http, https and market)"},
      {"intent://scan/#Intent", false, "scheme 'intent' is not allowed (only http, https and market)"},
      {"ftp://example.com", false, "scheme 'ftp' is not allowed (only http, https and market)"},
      {"https:example.com", false, "'https:' must be followed by //"},
      {"https://", false, "no host"},
      {"https:///path", false, "no host"},
      {"https://-x.example", false, "bad host name"},
      {"https://x.example:99999999", false, "bad port"},
      {"https://x.example:/", false, "bad port"},
      {"example.com", false, "no scheme"},
      {"-n", false, "no scheme"},
      {":foo", false, "no scheme"},
      {"", false, "empty address"},
      {"https://x.example/" + std::string(2100, 'a'), false, "longer than 2048 characters"},
  };
  for (const auto& c : cases) {
    const AddressCheck r = CheckOpenAddress(c.address);
    EXPECT_EQ(r.ok, c.ok) << c.address;
    EXPECT_EQ(r.reason, c.reason) << c.address;
  }
}

// The ampersand passes the check although a shell would treat it specially. It needs no quoting
// here, because the address stays one element of the argument vector.
TEST(OpenAddress, TheCommandPassesTheAddressAsOneArgument) {
  const std::string address = "https://play.google.com/store/apps/details?id=com.example&hl=en";
  EXPECT_EQ(OpenAddressCommand(address), (std::vector<std::string>{"xdg-open", address}));
}

}  // namespace
}  // namespace rk::testing
