/*
 * Starts a program as a POSIX child process. The child's standard output and error share one pipe,
 * its input is /dev/null, and its environment is this process's environment changed by the
 * caller's options. StartChild forks, and a second close-on-exec pipe carries the errno of a
 * failed chdir or execve back, so a start that fails throws before returning. PosixChild then owns
 * the pid and the pipe's read end: read_output polls that pipe, and wait_for_exit reaps the child
 * and keeps its status. Once the status is kept, kill and later waits no longer touch the pid.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// A pipe's two ends, closed when done with.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

class PosixChild final : public ChildProcess {
public:
    PosixChild(pid_t pid, int output) : pid_(pid), output_(output) {}
    // A child never reaped is killed and given up to five seconds to be reaped, so it does not
    // linger as a zombie.
    ~PosixChild() override {
        if (!status_) {
            kill();
            wait_for_exit(std::chrono::seconds(5));
        }
        if (output_ >= 0) close(output_);
    }

    Output read_output(std::string& chunk, std::chrono::milliseconds wait) override {
        chunk.clear();
        if (output_ < 0) return Output::Ended;
        pollfd ready{output_, POLLIN, 0};
        // The wait is in milliseconds; a result of 0 means no data came within it.
        const int count = poll(&ready, 1, static_cast<int>(wait.count()));
        if (count == 0) return Output::Nothing;
        // A poll interrupted by a signal counts as no data yet; any other poll error closes the
        // pipe and ends the output.
        if (count < 0) return errno == EINTR ? Output::Nothing : Ended();
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return Output::Nothing;
        // A read of 0 bytes is end of file: every write end of the pipe is closed.
        if (got <= 0) return Ended();
        chunk.assign(buffer, static_cast<std::size_t>(got));
        return Output::Text;
    }

    // Polls waitpid every 5 ms until the child is reaped or the wait runs out; with a wait of 0 it
    // tries once. A child ended by a signal, or a waitpid error other than EINTR, gives -1.
    std::optional<int> wait_for_exit(std::chrono::milliseconds wait) override {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!status_) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (done < 0 && errno != EINTR) {
                status_ = -1;
            } else if (std::chrono::steady_clock::now() >= until) {
                return std::nullopt;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return status_;
    }

    void kill() override {
        // Only before reaping, since a reaped pid may already belong to another process.
        if (!status_) ::kill(pid_, SIGKILL);
    }

private:
    // Marks the pipe closed with -1, so later reads return Ended at once and the destructor does
    // not close it twice.
    Output Ended() {
        close(output_);
        output_ = -1;
        return Output::Ended;
    }

    pid_t pid_;
    int output_;
    std::optional<int> status_;
};

// Splits each entry at its first '=', so a value may itself hold '='; entries without '=' are
// dropped. Unsetting comes before setting, so a name both unset and set ends up set. The map
// returns entries sorted by name.
std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
    std::map<std::string, std::string> values;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& name : options.unset_environment) values.erase(name);
    for (const auto& [name, value] : options.environment) values[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : values) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into `texts`, which must outlive them and not change size; the trailing null
// ends the list as execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& arguments,
                                         const ChildOptions& options) {
    // Argument 0 is the program path itself.
    std::vector<std::string> argv_texts = {program};
    argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_texts = ChildEnvironment(options);
    // Built before fork, so the child needs no allocation between fork and exec.
    std::vector<char*> argv = Pointers(argv_texts);
    std::vector<char*> envp = Pointers(env_texts);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(errno));
    // A pipe that reports why the program could not be started: closed unread when exec works.
    int report[2];
    // Close-on-exec makes a successful execve close this pipe, so the parent's read sees end of
    // file instead of an errno.
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(errno));
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {ends[0], ends[1], report[0], report[1]}) close(fd);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(errno));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on. The child starts with no signal blocked,
        // whatever the caller's threads block.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null_input = open("/dev/null", O_RDONLY);
        if (null_input >= 0) dup2(null_input, 0);
        // The dup2 copies lack close-on-exec, so output and error survive execve while the
        // original ends close.
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            // _exit skips atexit handlers and the flushing of stdio buffers copied from the
            // parent.
            _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    // Without closing its own write ends, the parent would never see end of file on either pipe,
    // and the read below would block.
    close(ends[1]);
    close(report[1]);
    int error = 0;
    ssize_t got;
    // Blocks until the child execs (0 bytes) or reports an errno (its full size), retrying on
    // EINTR.
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    auto child = std::make_unique<PosixChild>(pid, ends[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        // The child has already exited with 127; it is reaped before the error is thrown, and its
        // destructor then finds it reaped.
        child->wait_for_exit(std::chrono::seconds(5));
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
    return child;
}

}  // namespace platform
