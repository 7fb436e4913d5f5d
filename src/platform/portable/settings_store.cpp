// SPDX-License-Identifier: MIT
// The settings store of the portable backend: one file (settings_file.h), replaced atomically.
// Readers take no lock: a rename swaps in a complete file, so they see the old or the new one.
// Writers hold an flock on "<file>.lock" across read, change and replace, so that concurrent
// writers each keep the others' values. A damaged file is reported once and copied aside before
// it is first replaced.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/portable/replace_target.h"
#include "platform/portable/settings_file.h"
#include "platform/settings_store.h"

namespace ondamere::platform {
namespace settings {
namespace {

constexpr off_t kMaxFileSize = off_t{64} << 20;
constexpr std::time_t kStaleSeconds = 3600;

// Why the last call of this thread failed, for describeSettingsFailure.
thread_local std::string lastFailure;

bool failed(const std::string& path, const std::string& why) {
  lastFailure = path + ": " + why;
  return false;
}
bool failedWithErrno(const std::string& path) { return failed(path, std::strerror(errno)); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string homeFolder() {
  std::string home = nonEmptyEnv("HOME");
  if (!home.empty()) return home;
  passwd entry{}, *found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "";
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    struct stat info {};
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    const int error = errno;
    if (::stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    errno = error == EEXIST ? ENOTDIR : error;  // something else is in the way
    return false;
  }
  return true;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// The file as it is now. A missing file is an empty store.
struct Snapshot {
  bool readable = true;
  std::vector<std::uint8_t> bytes;
  ParsedFile parsed;
};

std::mutex reportMutex;
std::set<std::string> reported;  // damaged files already reported, by identity

void reportDamageOnce(const std::string& path, const struct stat& info, const ParsedFile& parsed) {
  const std::string identity = path + '|' + std::to_string(info.st_dev) + '|' + std::to_string(info.st_ino) + '|' +
                               std::to_string(info.st_size) + '|' + std::to_string(info.st_mtim.tv_sec) + '.' +
                               std::to_string(info.st_mtim.tv_nsec);
  std::lock_guard lock(reportMutex);
  if (!reported.insert(identity).second) return;
  std::fprintf(stderr,
               "ondamere: settings file %s is damaged (%s at byte %zu); using the %zu values before it. "
               "The file is copied to %s.damaged-<time> before it is next written.\n",
               path.c_str(), parsed.damage.c_str(), parsed.damageOffset, parsed.values.size(), path.c_str());
}

// Opened without blocking, so that a FIFO or device in its place is refused rather than waited on.
Snapshot readSnapshot(const std::string& path) {
  Snapshot snapshot;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    snapshot.readable = errno == ENOENT || failedWithErrno(path);
    return snapshot;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    snapshot.readable = failedWithErrno(path);
    return snapshot;
  }
  if (!S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
    snapshot.readable = failed(path, S_ISREG(info.st_mode) ? "too large to be a settings file" : "not a regular file");
    return snapshot;
  }
  snapshot.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < snapshot.bytes.size()) {
    const ssize_t n = ::read(fd.get(), snapshot.bytes.data() + done, snapshot.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      snapshot.readable = failedWithErrno(path);
      return snapshot;
    }
    if (n == 0) break;  // shrank meanwhile: parse what is there
    done += static_cast<std::size_t>(n);
  }
  snapshot.bytes.resize(done);
  snapshot.parsed = parseFile(snapshot.bytes);
  if (!snapshot.parsed.damage.empty()) reportDamageOnce(path, info, snapshot.parsed);
  return snapshot;
}

constexpr const char* kTemporaryInfix = ".tmp-";

// Temporaries of this store that a killed writer left, an hour old or more. Called under the lock.
void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + kTemporaryInfix;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const std::string name = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > kStaleSeconds)
      stale.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink(name.c_str());
}

// Writes `bytes` to a new file beside `path` and renames it over `path`: through a symbolic link to
// its target (as dotfile managers link the file), keeping the file's mode.
bool replaceFile(const std::string& linkOrFile, std::span<const std::uint8_t> bytes) {
  const ReplaceTarget target = replaceTarget(linkOrFile);
  if (!target.refusal.empty()) return failed(linkOrFile, target.refusal);
  const std::string& path = target.path;
  std::string temp = path + kTemporaryInfix + "XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return failedWithErrno(path);
  matchReplaced(fd.get(), target, 0600);
  const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    failedWithErrno(path);
    ::unlink(temp.c_str());
    return false;
  }
  FileDescriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return true;
}

// Keeps the damaged bytes under a new name: "<file>.damaged-YYYYMMDD-HHMMSS[-N]".
bool copyAside(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string aside = path + ".damaged-" + stamp;
    if (attempt > 0) aside += '-' + std::to_string(attempt);
    FileDescriptor fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd && errno == EEXIST) continue;
    if (!fd || !writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return failedWithErrno(aside);
    std::fprintf(stderr, "ondamere: damaged settings file %s copied to %s\n", path.c_str(), aside.c_str());
    return true;
  }
  return false;
}

using Change = std::function<int(std::vector<Value>&)>;  // kSettingsOk when the values changed

// Read, change and replace under the writers' lock.
int modifyFile(const Change& change) {
  lastFailure.clear();
  const std::string path = filePath();
  if (path.empty()) return failed("the settings store", "no home folder"), kSettingsAccessDenied;
  if (!makeFolders(folderOf(path))) return failedWithErrno(folderOf(path)), kSettingsAccessDenied;
  const std::string lockPath = path + ".lock";
  FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
  if (!lock) return failedWithErrno(lockPath), kSettingsAccessDenied;
  while (::flock(lock.get(), LOCK_EX) != 0)
    if (errno != EINTR) return failedWithErrno(lockPath), kSettingsAccessDenied;
  removeStaleTemporaries(path);
  Snapshot snapshot = readSnapshot(path);
  if (!snapshot.readable) return kSettingsAccessDenied;
  std::vector<Value>& values = snapshot.parsed.values;
  if (const int result = change(values); result != kSettingsOk) return result;
  if (!snapshot.parsed.damage.empty() && !copyAside(path, snapshot.bytes)) return kSettingsAccessDenied;
  return replaceFile(path, serializeFile(values)) ? kSettingsOk : kSettingsAccessDenied;
}

std::vector<Value> currentValues(int& result) {
  lastFailure.clear();
  const std::string path = filePath();
  Snapshot snapshot;
  if (!path.empty()) snapshot = readSnapshot(path);
  if (path.empty()) failed("the settings store", "no home folder");
  result = path.empty() || !snapshot.readable ? kSettingsAccessDenied : kSettingsOk;
  return std::move(snapshot.parsed.values);
}

Value* find(std::vector<Value>& values, std::string_view key, std::string_view name) {
  for (Value& v : values)
    if (sameName(v.key, key) && sameName(v.name, name)) return &v;
  return nullptr;
}

// As the registry: on kSettingsMoreData *length tells the size needed.
int copyOut(const Value& value, std::span<std::uint8_t> data, std::size_t* length, SettingsType* type) {
  if (length) *length = value.data.size();
  if (value.data.size() > data.size()) return kSettingsMoreData;
  std::copy(value.data.begin(), value.data.end(), data.begin());
  if (type) *type = static_cast<SettingsType>(value.type);
  return kSettingsOk;
}

}  // namespace

std::string filePath() {
  if (std::string path = nonEmptyEnv("ONDAMERE_SETTINGS"); !path.empty()) return path;
  std::string config = nonEmptyEnv("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') {  // a relative value is to be ignored
    const std::string home = homeFolder();
    if (home.empty()) return "";
    config = home + "/.config";
  }
  return config + "/ondamere/settings.bin";
}

}  // namespace settings

using namespace settings;

int querySetting(std::string_view key, std::string_view name, std::span<std::uint8_t> data, std::size_t* length,
                 SettingsType* type) {
  int result = kSettingsOk;
  std::vector<Value> values = currentValues(result);
  if (result != kSettingsOk) return result;
  const Value* value = find(values, key, name);
  return value ? copyOut(*value, data, length, type) : kSettingsNotFound;
}

int setSetting(std::string_view key, std::string_view name, SettingsType type, std::span<const std::uint8_t> data) {
  if (key.size() > kMaxKeyLength || name.size() > kMaxNameLength || data.size() > kMaxDataLength ||
      (type != SettingsType::String && type != SettingsType::Binary))
    return kSettingsInvalidParameter;
  return modifyFile([&](std::vector<Value>& values) {
    Value* value = find(values, key, name);
    if (!value) value = &values.emplace_back(Value{std::string(key), std::string(name), 0, {}});
    value->type = static_cast<std::uint32_t>(type);
    value->data.assign(data.begin(), data.end());
    return kSettingsOk;
  });
}

int enumerateSetting(std::string_view key, std::uint32_t index, std::span<char> name, std::span<std::uint8_t> data,
                     std::size_t* length, SettingsType* type) {
  int result = kSettingsOk;
  std::vector<Value> values = currentValues(result);
  if (result != kSettingsOk) return result;
  std::uint32_t seen = 0;
  for (const Value& value : values) {
    if (!sameName(value.key, key) || seen++ != index) continue;
    if (value.name.size() >= name.size()) return kSettingsMoreData;
    if (const int copied = copyOut(value, data, length, type); copied != kSettingsOk) return copied;
    std::copy(value.name.begin(), value.name.end(), name.begin());
    name[value.name.size()] = '\0';
    return kSettingsOk;
  }
  return kSettingsNoMoreItems;
}

int deleteSetting(std::string_view key, std::string_view name) {
  return modifyFile([&](std::vector<Value>& values) {
    const Value* value = find(values, key, name);
    if (!value) return kSettingsNotFound;
    values.erase(values.begin() + (value - values.data()));
    return kSettingsOk;
  });
}

std::string describeSettingsFailure(int status) {
  if (status == kSettingsInvalidParameter) return "a name or value too long to store";
  if (status == kSettingsNotFound) return "no such value";
  return lastFailure.empty() ? "error " + std::to_string(status) : lastFailure;
}

}  // namespace ondamere::platform
