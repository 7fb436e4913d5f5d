// SPDX-License-Identifier: MIT
#pragma once
// The script host and the headless script that our own host lends (own_host.h), attached to the
// platform while the continue call runs; a record of another host attaches neither.
namespace ondamere::host {

struct FilterRecord;

class AttachedScriptHost {
 public:
  explicit AttachedScriptHost(const FilterRecord& record);
  ~AttachedScriptHost();
  AttachedScriptHost(const AttachedScriptHost&) = delete;
  AttachedScriptHost& operator=(const AttachedScriptHost&) = delete;
};

}  // namespace ondamere::host
