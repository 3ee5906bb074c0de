/*
 * Finds files under loosely spelled paths on a case-sensitive file system and carries out opening,
 * atomic replacement, removal, folder creation and the search for the usual user folders. Public
 * calls that take a path pass it through ResolvePath first. Opening with "w" creates a temporary
 * file and records the stream in g_pending; FClose looks the record up and commits by rename,
 * while FAbandon deletes the temporary file. A stream without a record is simply closed. One mutex
 * guards the shared tables and is not held while data is written, synced or renamed.
 */
#include "platform/system/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/system/Debug.h"
#include "platform/system/QuitSignals.h"

extern char** environ;

namespace plat {
namespace {

struct PendingWrite {
  std::string temp;
  std::string target;
};

// Guards g_pending, g_faults and g_sweptFolders. It is not recursive, and FaultApplies locks it
// itself, so a caller must not hold it when asking about faults.
std::mutex g_filesMutex;
std::map<FILE*, PendingWrite> g_pending;  // atomic writes not yet committed
std::vector<std::pair<std::string, WriteFault>> g_faults;
// Makes temporary names unique within the process; the pid in the name separates processes.
std::atomic<unsigned> g_tempCounter{0};
std::set<std::string> g_sweptFolders;  // folders already freed of stale temporaries

// Uses lstat, so a link whose target is gone still counts as an existing name.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Empty components vanish: "/a//b/" gives "a" and "b". A caller that cares about a leading or
// trailing slash has to note it beforehand, as ResolvePath does.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The absolute, lexically normalised form of a resolved path (for fault matching).
std::string Absolute(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + full;
  }
  // Works on the text alone and follows no links: "/a/./b/../c" becomes "/a/c", and a ".." at the
  // root is dropped.
  std::vector<std::string> out;
  for (const std::string& part : SplitComponents(full)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  std::string result;
  for (const std::string& part : out) result += "/" + part;
  return result.empty() ? "/" : result;
}

bool FaultApplies(const std::string& resolved, WriteFault kind) {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  if (g_faults.empty()) return false;
  const std::string abs = Absolute(resolved);
  for (const auto& [folder, fault] : g_faults) {
    if (fault != kind) continue;
    // The character after the prefix must be a slash, so a fault on "/a/b" covers "/a/b/c" but not
    // "/a/bc".
    if (abs == folder || (abs.size() > folder.size() && abs.compare(0, folder.size(), folder) == 0 &&
                          abs[folder.size()] == '/'))
      return true;
  }
  return false;
}

// The folder part without its slash: "a/x.dat" gives "a", "/x.dat" gives "/", and a bare "x.dat"
// gives ".".
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The process that wrote a temporary file of an atomic write, named
// "<target>.tmp-<pid>-<number>"; 0 when the name is not of that form.
pid_t TemporaryWriter(const std::string& name) {
  // For "opt.ini.tmp-4211-7" the mark is at 7, the pid starts at 12 and the dash is at 16, so the
  // answer is 4211. Searching from the right lets the target's own name contain ".tmp-".
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string::npos || mark == 0) return 0;
  const size_t pidStart = mark + 5;
  const size_t dash = name.find('-', pidStart);
  if (dash == std::string::npos || dash == pidStart || dash + 1 >= name.size()) return 0;
  long long pid = 0;
  for (size_t i = pidStart; i < dash; ++i) {
    // The size test comes before the multiplication, so a long run of digits is refused before it
    // can overflow the sum.
    if (name[i] < '0' || name[i] > '9' || pid > INT_MAX / 10) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  for (size_t i = dash + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return static_cast<pid_t>(pid);
}

// True when no process of that id exists any more (never for this process).
bool WriterIsGone(pid_t pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 delivers nothing and just checks the process. A failure with EPERM means it exists
  // under another user, so ESRCH alone counts as gone.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Runs a program (no shell) and returns the first line it prints.
std::string RunAndReadLine(const char* program, const char* argument) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 below gives it a copy on
  // descriptor 1 that survives the exec.
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions,
                              static_cast<const posix_spawnattr_t*>(QuitSignalSpawnAttributes()), argv, environ);
  // The parent's write end has to be closed before reading, or the read loop would never see the
  // end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  if (rc == 0) {
    // Reads to the end before waiting, so a child that prints more than the pipe holds cannot
    // block while the parent waits for it.
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Output of a program that failed or was killed is dropped; callers see the same empty string
    // as when it could not be started.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  ::close(fds[0]);
  const size_t nl = out.find('\n');
  if (nl != std::string::npos) out.resize(nl);
  return out;
}

std::string HomeFolder() {
  // HOME wins when it is set and not empty; otherwise the password database entry of the real user
  // is used.
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid())) {
    if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  }
  return {};
}

}  // namespace

// Builds the result component by component, with the part found so far serving as the folder to
// search. If the disk holds "data" but no save file in it, "Data\Save.txt" becomes
// "data/Save.txt": the first component takes the spelling on disk, the second keeps the one given.
std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  if (p.empty()) return p;
  const bool absolute = p[0] == '/';
  const bool trailing = p.back() == '/';
  const std::vector<std::string> parts = SplitComponents(p);
  std::string current = absolute ? "/" : "";
  bool missing = false;  // once a component is missing, nothing below it exists
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = parts[i];
    // An exact match wins and costs no folder scan. "." and ".." are passed through for the system
    // to interpret.
    if (!missing && name != "." && name != ".." && !Exists(current + name)) {
      std::string match;
      if (DIR* dir = ::opendir(current.empty() ? "." : current.c_str())) {
        // If several entries differ just in case, the first one readdir delivers is taken, and
        // that order is not defined.
        while (dirent* entry = ::readdir(dir)) {
          if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            match = entry->d_name;
            break;
          }
        }
        ::closedir(dir);
      }
      if (match.empty()) {
        missing = true;
      } else {
        name = match;
      }
    }
    current += name;
    // The separator is added after each component but the last, where it appears only if the input
    // had one. Thus current is always empty or ends in "/" when the next name is appended.
    if (i + 1 < parts.size() || trailing) current += "/";
  }
  return current;
}

FILE* FOpen(const std::string& path, const char* mode) {
  if (!mode) {
    errno = EINVAL;
    return nullptr;
  }
  // Drops "b" and "t" wherever they stand, so "r+b" and "rb+" both compare as "r+".
  std::string m;
  for (const char* c = mode; *c; ++c) {
    if (*c != 'b' && *c != 't') m += *c;
  }
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  if (m == "r") {
    // A folder is not a file: the system's runtime refuses to open one, while
    // glibc opens it and only the reads fail.
    if (IsDirectory(resolved)) {
      errno = EISDIR;
      return nullptr;
    }
    return std::fopen(resolved.c_str(), "rb");
  }
  const bool writes = m == "r+" || m == "rw" || m == "rw+" || m == "w" || m == "w+" || m == "a" ||
                      m == "a+" || m == "wa" || m == "wa+";
  if (!writes) {
    errno = EINVAL;
    return nullptr;
  }
  // Checked before anything is created, so an injected open failure leaves no temporary file
  // behind.
  if (FaultApplies(resolved, WriteFault::OpenFails)) {
    errno = EACCES;
    return nullptr;
  }
  if (m == "r+" || m == "rw" || m == "rw+") return std::fopen(resolved.c_str(), "r+b");
  if (m == "a" || m == "wa") return std::fopen(resolved.c_str(), "ab");
  if (m == "a+" || m == "wa+") return std::fopen(resolved.c_str(), "a+b");

  // "w" and "w+": write a temporary file beside the target; FClose renames it.
  if (IsDirectory(resolved)) {
    errno = EISDIR;
    return nullptr;
  }
  // A write killed before its commit left its temporary file behind: the
  // first write into a folder clears those of ended processes.
  const std::string folder = ParentOf(resolved);
  bool firstInFolder = false;
  {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    // The insert succeeds once per folder, so a single caller does the sweep. The normalised key
    // makes "saves" and "./saves" the same folder. The sweep itself runs after the lock is
    // released.
    firstInFolder = g_sweptFolders.insert(Absolute(folder)).second;
  }
  if (firstInFolder) RemoveStaleTemporaries(folder);
  // Process 4211 writing "save.dat" first gets "save.dat.tmp-4211-0", the form TemporaryWriter
  // reads back. Staying in the target's folder keeps both names on one file system, which rename
  // needs.
  const std::string temp = resolved + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(g_tempCounter.fetch_add(1));
  // O_EXCL refuses a name that already exists instead of writing into someone else's file.
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, m == "w+" ? "w+b" : "wb");
  if (!stream) {
    // close and unlink may change errno, so the cause of the failure is kept across them.
    const int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_filesMutex);
  // From here on the stream pointer is the key by which FClose and FAbandon recognise an atomic
  // write.
  g_pending[stream] = PendingWrite{temp, resolved};
  return stream;
}

int FClose(FILE* stream) {
  if (!stream) return EOF;
  PendingWrite pending;
  bool atomic = false;
  {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    auto it = g_pending.find(stream);
    if (it != g_pending.end()) {
      pending = it->second;
      // The record goes before the stream is closed: once closed, its address may be reused for a
      // new stream, which would then find a stale entry.
      g_pending.erase(it);
      atomic = true;
    }
  }
  if (!atomic) return std::fclose(stream);

  // Lets a test fail one commit step. It sets errno as the real failure would, and runs after the
  // lock is released because FaultApplies takes it again.
  const auto fault = [&](WriteFault kind, int error) {
    if (!FaultApplies(pending.target, kind)) return false;
    errno = error;
    return true;
  };
  // Each step runs only if the earlier ones succeeded. ferror also catches a write that failed
  // earlier and whose result the caller ignored.
  bool ok = std::fflush(stream) == 0 && !std::ferror(stream) && !fault(WriteFault::WriteFails, EIO);
  // The data must be on disk before the rename; otherwise a crash could leave the target name
  // pointing at incomplete contents.
  ok = ok && ::fsync(fileno(stream)) == 0 && !fault(WriteFault::SyncFails, EIO);
  // fclose stands on the left so that the stream is closed even when an earlier step failed.
  ok = (std::fclose(stream) == 0) && ok;
  if (ok && fault(WriteFault::CommitFails, ENOSPC)) ok = false;
  if (ok && (fault(WriteFault::RenameFails, EXDEV) || std::rename(pending.temp.c_str(), pending.target.c_str()) != 0))
    ok = false;
  if (!ok) {
    const int saved = errno;
    ::unlink(pending.temp.c_str());
    errno = saved;
    return EOF;
  }
  // Make the rename itself durable.
  const int dir = ::open(ParentOf(pending.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target has been replaced by now, so trouble with the folder does not change the result.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

void FAbandon(FILE* stream) {
  if (!stream) return;
  std::string temp;
  {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    auto it = g_pending.find(stream);
    if (it != g_pending.end()) {
      // Stays empty for a stream that is not an atomic write, which is then just closed and has no
      // file removed.
      temp = it->second.temp;
      g_pending.erase(it);
    }
  }
  std::fclose(stream);
  if (!temp.empty()) ::unlink(temp.c_str());
}

int RemoveStaleTemporaries(const std::string& folder) {
  const std::string resolved = ResolvePath(folder.empty() ? std::string(".") : folder);
  DIR* dir = ::opendir(resolved.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t writer = TemporaryWriter(name);
    if (writer == 0) continue;
    const std::string path = resolved + "/" + name;
    struct stat st;
    // Only plain files of this user, never a link or a folder.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // Keeps files of running processes, this one included, since their writes may still be
    // committed.
    if (!WriterIsGone(writer)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  if (removed > 0) {
    std::wstring text = L"RemoveStaleTemporaries() - removed " + std::to_wstring(removed) +
                        L" temporary file(s) of ended writes in ";
    for (char c : resolved) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    DebugOutput(text + L"\n");
  }
  return removed;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = FOpen(path, "rb");
  if (!f) return false;
  // Collected separately and swapped in at the end, so out keeps its old contents when reading
  // fails.
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  const bool ok = !std::ferror(f);
  FClose(f);
  if (ok) out.swap(data);
  return ok;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  FILE* f = FOpen(path, "wb");
  if (!f) return false;
  // With size 0 data is not touched and may be null; the commit then produces an empty file. A
  // short write is abandoned, which leaves the target as it was.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) {
    FAbandon(f);
    return false;
  }
  return FClose(f) == 0;
}

int RemoveFile(const std::string& path) {
  const std::string resolved = ResolvePath(path);
  // Removal changes the folder just as a write does, so the open fault covers it too.
  if (FaultApplies(resolved, WriteFault::OpenFails)) {
    errno = EACCES;
    return -1;
  }
  return std::remove(resolved.c_str());
}

bool RenameFile(const std::string& from, const std::string& to) {
  const std::string target = ResolvePath(to);
  if (FaultApplies(target, WriteFault::OpenFails)) return false;
  return std::rename(ResolvePath(from).c_str(), target.c_str()) == 0;
}

bool MakeDirectory(const std::string& path) {
  const std::string resolved = ResolvePath(path);
  if (IsDirectory(resolved)) return true;
  if (FaultApplies(resolved, WriteFault::OpenFails)) return false;
  // EEXIST can mean that another process made the folder after the check above; that still counts
  // as success if it is a folder.
  return ::mkdir(resolved.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(resolved));
}

bool MakeDirectories(const std::string& path) {
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) return false;
  std::string current = resolved[0] == '/' ? "/" : "";
  // Creates from the top down: "a/b/c" makes "a", then "a/b", then "a/b/c", and stops at the first
  // failure.
  for (const std::string& part : SplitComponents(resolved)) {
    current += part;
    if (!MakeDirectory(current)) return false;
    current += "/";
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void InjectWriteFault(const std::string& folder, WriteFault kind) {
  // Normalised once here, so a relative folder stays tied to the working folder of this moment
  // even if that changes later.
  const std::string abs = Absolute(ResolvePath(folder));
  std::lock_guard<std::mutex> lock(g_filesMutex);
  g_faults.emplace_back(abs, kind);
}

void ClearWriteFaults() {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  g_faults.clear();
}

std::string GetCurrentDirectory() {
  // With a null buffer getcwd allocates the result, which is why it is freed below.
  char* cwd = ::getcwd(nullptr, 0);  // as long as it needs to be
  if (!cwd) return std::string();
  std::string folder = cwd;
  std::free(cwd);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string GetModuleFileName() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

std::string GetModuleDirectory() {
  const std::string exe = GetModuleFileName();
  const size_t slash = exe.find_last_of('/');
  // Keeps the slash: "/opt/game/bin" gives "/opt/game/". An unknown program path falls back to
  // "./".
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string GetAppDataFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as it would depend on the working folder.
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/.local/share";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  MakeDirectories(folder);
  return folder;
}

std::string GetDocumentsFolder() {
  const std::string home = HomeFolder();
  std::string folder = RunAndReadLine("xdg-user-dir", "DOCUMENTS");
  // xdg-user-dir answers the home folder itself when no documents folder is set.
  if (folder.empty() || folder[0] != '/' || folder == home || folder == home + "/") {
    if (home.empty()) return {};
    folder = home + "/Documents";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  MakeDirectories(folder);
  return folder;
}

std::string GetRuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  // The variable counts only if it names an existing folder by absolute path; the fallback carries
  // the user id so that users do not share one.
  if (xdg && xdg[0] == '/' && IsDirectory(xdg)) return xdg;
  return "/tmp/thornwall-" + std::to_string(::getuid());
}

}  // namespace plat
