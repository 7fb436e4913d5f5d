// SPDX-License-Identifier: MIT
#pragma once
// The script host and the headless script that our own host lends (own_host.h), attached to the
// platform while the continue call runs; a record of another host attaches neither.
#include <string>

namespace ondamere::host {

struct FilterRecord;

// The preset box's text of the stored preset our own host says the run starts from; empty for none.
std::string chosenPresetOf(const FilterRecord& record);

class AttachedScriptHost {
 public:
  explicit AttachedScriptHost(const FilterRecord& record);
  ~AttachedScriptHost();
  AttachedScriptHost(const AttachedScriptHost&) = delete;
  AttachedScriptHost& operator=(const AttachedScriptHost&) = delete;
};

}  // namespace ondamere::host
