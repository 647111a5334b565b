#include "scenes/boot_scene_data.h"

namespace rk {

void ShellData::fields(DataFields& f) {
  f.String("privacyPolicyUrl", privacyPolicyUrl);
  f.String("policyTitle", policyTitle);
  f.String("policyText", policyText);
  f.Bool("enableLogs", enableLogs);
  // The address goes to the browser: a web page, never a local file or a script.
  const std::string_view url = privacyPolicyUrl;
  if (!url.starts_with("https://") && !url.starts_with("http://"))
    f.Problem("privacyPolicyUrl", "must be an http:// or https:// address");
}

}  // namespace rk
