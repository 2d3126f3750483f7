#include "child_process.h"

#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace murmitron::test {
namespace {

// The child's exit status once its report is written; anything else means it ended early.
constexpr int kReported = 0;
constexpr int kReportLost = 1;
// Each result the child recorded goes back as four fields, each ended by a NUL: its type, file,
// line and message.
constexpr char kFieldEnd = '\0';
constexpr size_t kFieldsPerResult = 4;

void AddField(std::string& report, const std::string& field) {
  report += field;
  report += kFieldEnd;
}

std::string Report(const ::testing::TestPartResultArray& results) {
  std::string report;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (result.type() == ::testing::TestPartResult::kSuccess) continue;
    AddField(report, std::to_string(static_cast<int>(result.type())));
    AddField(report, result.file_name() != nullptr ? result.file_name() : "");
    AddField(report, std::to_string(result.line_number()));
    AddField(report, result.message());
  }
  return report;
}

std::vector<std::string> Fields(const std::string& report) {
  std::vector<std::string> fields;
  for (size_t start = 0, end; (end = report.find(kFieldEnd, start)) != std::string::npos;
       start = end + 1) {
    fields.push_back(report.substr(start, end - start));
  }
  return fields;
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, n);
  return text;
}

[[noreturn]] void RunChild(const std::function<void()>& body, int reportFd) {
  ::testing::TestPartResultArray results;
  {
    const ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // An exception must not climb into the test runner, which would go on in the child.
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception in the child process: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "exception in the child process";
    }
  }
  // _exit: the child must not run the parent's exit handlers or flush its buffers.
  ::_exit(WriteAll(reportFd, Report(results)) ? kReported : kReportLost);
}

// Root may write into any folder and over any file; nobody may not.
bool BecomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryUserId) == 0 &&
         ::setuid(kOrdinaryUserId) == 0;
}

}  // namespace

void RunInChildProcess(const std::function<void()>& body) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0) << std::strerror(errno);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    RunChild(body, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  const std::string report = child > 0 ? ReadAll(pipeEnds[0]) : std::string();
  ::close(pipeEnds[0]);
  ASSERT_GT(child, 0) << "fork: " << std::strerror(errno);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::vector<std::string> fields = Fields(report);
  std::optional<std::string> skipped;
  for (size_t i = 0; i + kFieldsPerResult <= fields.size(); i += kFieldsPerResult) {
    const auto type = static_cast<::testing::TestPartResult::Type>(std::stoi(fields[i]));
    const char* file = fields[i + 1].empty() ? "unknown file" : fields[i + 1].c_str();
    const int line = std::stoi(fields[i + 2]);
    const std::string& message = fields[i + 3];
    if (type == ::testing::TestPartResult::kSkip) {
      skipped = std::string(file) + ":" + std::to_string(line) + ": " + message;
    } else {
      ADD_FAILURE_AT(file, line) << message;
    }
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kReported)
      << "the child process ended before it reported (status " << status << ")";
  if (skipped) GTEST_SKIP() << *skipped;
}

void RunAsOrdinaryUser(const std::function<void()>& body) {
  RunInChildProcess([&] {
    ASSERT_TRUE(BecomeOrdinaryUser()) << "cannot give up root's rights: " << std::strerror(errno);
    body();
  });
}

}  // namespace murmitron::test
