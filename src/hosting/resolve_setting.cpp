#include "hosting/preset_catalogue.h"
#include "hosting/setting_choice.h"

namespace ondamere::hosting {

RecordBytes resolveSetting(const SettingRequest& request) {
  RecordBytes record = request.recordFile ? readRecordFile(*request.recordFile)
                       : request.preset   ? presetRecord(*request.preset)
                                          : settingThePluginLoads();
  if (request.changes.empty()) return record;
  ParameterSet params{};
  unpackRecord(ConstRecord(record), params);
  for (auto [index, value] : request.changes) params[static_cast<std::size_t>(index)] = value;
  record[4] = kRecordVersion;
  packParameters(params, Record(record));
  return record;
}

}  // namespace ondamere::hosting
