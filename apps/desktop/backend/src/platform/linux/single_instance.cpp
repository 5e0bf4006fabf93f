/*
 * Lets one process own the instance folder of an identifier and passes later launches on to it.
 * claim_single_instance tries an exclusive lock on a file: the winner binds a Unix socket and
 * returns an InstanceLock, while a loser connects to that socket, sends its arguments and working
 * folder as JSON and closes. After watch(), GLib's main loop accepts these connections, collects
 * each message until the end of the stream and calls the handler. The lock has to be held before
 * the socket path is touched.
 */
#include "platform/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

namespace qm::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxHandOver = 64 * 1024;
constexpr auto kClaimDeadline = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(50);

std::string cause(int error) {
  return std::strerror(error);
}

// Owns one descriptor and closes it when dropped; -1 stands for none. Moving empties the source,
// so a descriptor has one owner at a time.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The kernel records the peer's user id for a Unix socket, so the peer cannot choose it in its
// message. A failed query counts as a different user.
bool same_user_peer(int fd) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == ::getuid();
}

// A private folder of ours: under $XDG_RUNTIME_DIR, or a 0700 folder in /tmp.
Result<fs::path> instance_folder(std::string_view identifier) {
  fs::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  // A relative or missing runtime folder falls back to /tmp, where the user id keeps users apart:
  // "app" for user 1000 gives /tmp/app-1000.
  if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    folder = fs::path(runtime) / identifier;
  } else {
    folder = fs::path("/tmp") / (std::string(identifier) + "-" + std::to_string(::getuid()));
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail("create " + folder.string() + ": " + cause(errno));
  }
  // lstat does not follow links, so a symbolic link at this path fails the folder test below even
  // when it points to a folder of ours.
  if (::lstat(folder.c_str(), &info) != 0) {
    return fail("read " + folder.string() + ": " + cause(errno));
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    return fail("use " + folder.string() + ": the folder is not ours");
  }
  // The mode given to mkdir has no effect on a folder that already existed, so group and other
  // bits are removed here.
  if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return fail("protect " + folder.string() + ": " + cause(errno));
  }
  return folder;
}

Result<sockaddr_un> socket_address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: with Linux's 108-byte sun_path the longest accepted path is
  // 107 bytes.
  if (path.native().size() >= sizeof address.sun_path) {
    return fail("use " + path.string() + ": the path is too long for a socket");
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  return address;
}

// One connection of a later launch; collects its message until the peer closes.
struct Connection {
  Fd fd;
  std::string bytes;
  // Points into the LinuxInstanceLock, which therefore has to outlive the connection.
  std::function<void(std::vector<std::string>, std::string)>* handler;
};

// Runs once per readiness event, with the partial message kept in the Connection between calls.
// This callback owns the Connection: it deletes it on the same path that removes the source.
gboolean on_connection_readable(gint fd, GIOCondition, gpointer data) {
  auto* connection = static_cast<Connection*>(data);
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      connection->bytes.append(buffer, static_cast<std::size_t>(got));
      // An oversized message is dropped without calling the handler; exactly 65536 bytes still
      // pass.
      if (connection->bytes.size() > kMaxHandOver) break;
      continue;
    }
    // Nothing more to read for now: keep the source and wait for the next event.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
    // End of the message: show the window, whatever it says.
    std::vector<std::string> args;
    std::string cwd;
    // With exceptions off, bad JSON yields a discarded value that is not an object, so the handler
    // still runs, with empty arguments and folder.
    const auto message = nlohmann::json::parse(connection->bytes, nullptr, false);
    if (message.is_object()) {
      if (message.contains("args") && message["args"].is_array()) {
        for (const auto& arg : message["args"]) {
          if (arg.is_string()) args.push_back(arg.get<std::string>());
        }
      }
      if (message.contains("cwd") && message["cwd"].is_string()) cwd = message["cwd"];
    }
    (*connection->handler)(std::move(args), std::move(cwd));
    break;
  }
  delete connection;
  return G_SOURCE_REMOVE;
}

class LinuxInstanceLock final : public InstanceLock {
 public:
  LinuxInstanceLock(Fd lock, Fd listener)
      : lock_(std::move(lock)), listener_(std::move(listener)) {}

  // The source holds a raw pointer to this object, so the object must stay alive while the main
  // loop can dispatch it.
  void watch(std::function<void(std::vector<std::string>, std::string)> on_second_launch) override {
    handler_ = std::move(on_second_launch);
    g_unix_fd_add(listener_.get(), G_IO_IN, &LinuxInstanceLock::on_accept, this);
  }

 private:
  static gboolean on_accept(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<LinuxInstanceLock*>(data);
    // One event may stand for several waiting connections; the listener is non-blocking, so
    // accept4 fails once the queue is empty and ends the loop.
    for (;;) {
      Fd client(::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (client.get() < 0) break;
      if (!same_user_peer(client.get())) continue;
      // Read before the move below, which leaves client at -1.
      const int raw = client.get();
      auto* connection = new Connection{std::move(client), {}, &self->handler_};
      g_unix_fd_add(raw, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                    on_connection_readable, connection);
    }
    return G_SOURCE_CONTINUE;
  }

  // Members are destroyed in reverse order, so the listener closes before the lock is released to
  // a successor.
  Fd lock_;
  Fd listener_;
  std::function<void(std::vector<std::string>, std::string)> handler_;
};

// Call only with the instance lock held: the unlink below would otherwise take the path away from
// a running instance.
Result<Fd> listen_on(const fs::path& path) {
  auto address = socket_address(path);
  if (!address) return fail(address.error());
  ::unlink(path.c_str());  // a socket left by a killed instance
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return fail("create a socket: " + cause(errno));
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    return fail("bind " + path.string() + ": " + cause(errno));
  }
  ::chmod(path.c_str(), 0600);
  if (::listen(fd.get(), 16) != 0) return fail("listen on " + path.string() + ": " + cause(errno));
  return fd;
}

// Hands the command line to the running instance; false when nobody listens yet.
bool hand_over(const fs::path& path, const std::vector<std::string>& args) {
  auto address = socket_address(path);
  if (!address) return false;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    return false;
  }
  // Checked before sending, so the command line does not go to another user's process.
  if (!same_user_peer(fd.get())) return false;
  std::error_code ignored;
  const auto cwd = fs::current_path(ignored);
  // Arguments and paths may hold bytes that are not UTF-8; the replace handler substitutes them
  // where the default one would throw.
  const std::string message = nlohmann::json{{"args", args}, {"cwd", cwd.string()}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;  // the instance runs; it only misses the details
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<std::variant<std::unique_ptr<InstanceLock>, SecondLaunch>> claim_single_instance(
    std::string_view identifier, const std::vector<std::string>& args) {
  auto folder = instance_folder(identifier);
  if (!folder) return fail(folder.error());
  const fs::path lock_path = *folder / "instance.lock";
  const fs::path socket_path = *folder / "instance.sock";
  // Close-on-exec matters because a child that inherited this descriptor would keep the lock held
  // after the instance exits.
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock.get() < 0) return fail("open " + lock_path.string() + ": " + cause(errno));

  const auto deadline = std::chrono::steady_clock::now() + kClaimDeadline;
  for (;;) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      auto listener = listen_on(socket_path);
      // Returning drops the lock as well, so a later launch can try again.
      if (!listener) return fail(listener.error());
      return std::unique_ptr<InstanceLock>(
          new LinuxInstanceLock(std::move(lock), std::move(*listener)));
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return fail("lock " + lock_path.string() + ": " + cause(errno));
    }
    // The holder may have the lock but not be listening yet, or may be exiting. Both the lock and
    // the hand-over are retried every 50 ms for about 10 seconds, so this launch can still become
    // the instance.
    if (hand_over(socket_path, args)) return SecondLaunch{};
    if (std::chrono::steady_clock::now() > deadline) {
      return fail("hand over to the running instance: it does not answer on " +
                  socket_path.string());
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace qm::platform
