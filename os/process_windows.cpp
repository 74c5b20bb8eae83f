// Child processes on Windows: CreateProcessW with a command line quoted from the argument
// vector (never a shell), pipes from CreatePipe.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "os/child_text_windows.h"
#include "os/process.h"
#include "os/utf16_windows.h"

namespace platform {

namespace {

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// An inheritable copy of one of this process's standard handles, or null when it has none.
HANDLE inheritableStandardHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

void closeIfOpen(HANDLE handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Starts `program` with the given standard handles (each inherited) and environment (null: this
// process's); the process's handle, or null with the reason in `error`.
HANDLE spawn(const std::string& program, const std::vector<std::string>& arguments, HANDLE input, HANDLE output,
             HANDLE errors, DWORD flags, wchar_t* environment, std::string* error) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION created{};
  std::wstring line = commandLine(arguments);
  const std::wstring application = widen(program);
  if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, flags | CREATE_UNICODE_ENVIRONMENT,
                      environment, nullptr, &startup, &created)) {
    *error = program + ": " + systemMessage(GetLastError());
    return nullptr;
  }
  CloseHandle(created.hThread);
  return created.hProcess;
}

int waitFor(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  const int status = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
  CloseHandle(process);
  return status;
}

// An inheritable handle of the file `path` (UTF-8) with `access`, opened as `disposition` says
// (OPEN_EXISTING, CREATE_ALWAYS). Null with the reason in `error`.
HANDLE inheritableFile(const std::string& path, DWORD access, DWORD disposition, std::string* error) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = CreateFileW(widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return file;
  *error = path + ": " + systemMessage(GetLastError());
  return nullptr;
}

// The child's standard input, output and error: the pipe's end on one of the first two, the rest
// as `setup` says. Each handle but the pipe's end is a copy of its own, closed by closeStreams.
struct ChildStreams {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  HANDLE errors = nullptr;
  HANDLE pipeEnd = nullptr;
};

// False with the reason in `error` when a file of `setup` cannot be opened.
bool openStreams(const ChildSetup& setup, bool toChild, HANDLE childEnd, ChildStreams* streams, std::string* error) {
  streams->pipeEnd = childEnd;
  if (toChild) {
    streams->input = childEnd;
    streams->output = inheritableStandardHandle(STD_OUTPUT_HANDLE);
  } else {
    streams->output = childEnd;
    streams->input = setup.emptyInput ? inheritableFile("NUL", GENERIC_READ, OPEN_EXISTING, error)
                                      : inheritableStandardHandle(STD_INPUT_HANDLE);
    if (setup.emptyInput && streams->input == nullptr) return false;
  }
  switch (setup.errors) {
    case ChildSetup::Errors::Inherited: streams->errors = inheritableStandardHandle(STD_ERROR_HANDLE); return true;
    case ChildSetup::Errors::IntoOutput: streams->errors = streams->output; return true;
    case ChildSetup::Errors::Discarded:
      streams->errors = inheritableFile("NUL", GENERIC_WRITE, OPEN_EXISTING, error);
      break;
    case ChildSetup::Errors::ToFile:
      streams->errors = inheritableFile(setup.errorFile, GENERIC_WRITE, CREATE_ALWAYS, error);
      break;
  }
  return streams->errors != nullptr;
}

void closeStreams(const ChildStreams& streams) {
  for (const HANDLE handle : {streams.input, streams.output}) {
    if (handle != streams.pipeEnd) closeIfOpen(handle);
  }
  if (streams.errors != streams.output) closeIfOpen(streams.errors);
}

// Starts `program` with one end of a new pipe as its standard input (`toChild`) or output, its
// other standard handles and its environment as `setup` says; with `ownGroup` in a process group
// of its own (Ctrl+C in the console reaches this process only). The process's handle and this
// process's end of the pipe in `ourEnd`, or null with the reason in `error`.
HANDLE spawnWithPipe(const std::string& program, const std::vector<std::string>& arguments, bool toChild,
                     const ChildSetup& setup, bool ownGroup, void** ourEnd, std::string* error) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    *error = "pipe: " + systemMessage(GetLastError());
    return nullptr;
  }
  const HANDLE childEnd = toChild ? readEnd : writeEnd;
  const HANDLE ours = toChild ? writeEnd : readEnd;
  SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  ChildStreams streams;
  HANDLE process = nullptr;
  if (openStreams(setup, toChild, childEnd, &streams, error)) {
    std::wstring environment = setup.environment.empty() ? L"" : changedEnvironment(setup.environment);
    process = spawn(program, arguments, streams.input, streams.output, streams.errors,
                    ownGroup ? CREATE_NEW_PROCESS_GROUP : 0, environment.empty() ? nullptr : environment.data(), error);
  }
  closeStreams(streams);
  CloseHandle(childEnd);
  if (process == nullptr) {
    CloseHandle(ours);
    return nullptr;
  }
  *ourEnd = ours;
  return process;
}

// Closes this process's end of the pipe and waits for the process (both then marked gone): its
// exit code, or -1 when there was none.
int closeAndWait(void** ourEnd, void** process) {
  if (*ourEnd != nullptr) {
    CloseHandle(static_cast<HANDLE>(*ourEnd));
    *ourEnd = nullptr;
  }
  if (*process == nullptr) return -1;
  const int status = waitFor(static_cast<HANDLE>(*process));
  *process = nullptr;
  return status;
}

}  // namespace

std::string findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  const std::string dirs = path;
  std::string withExtension = name;
  if (withExtension.find('.') == std::string::npos) withExtension += ".exe";
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    std::size_t end = dirs.find(';', begin);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = end > begin ? dirs.substr(begin, end - begin) : ".";
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"') dir = dir.substr(1, dir.size() - 2);
    for (const std::string& file : {std::string(name), withExtension}) {
      const std::string candidate = dir + "\\" + file;
      if (isFile(widen(candidate))) return candidate;
    }
    begin = end + 1;
  }
  return "";
}

int runForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                 std::string* error, const ChildSetup& setup) {
  output->clear();
  void* ourEnd = nullptr;
  void* process = spawnWithPipe(program, arguments, false, setup, false, &ourEnd, error);
  if (process == nullptr) return -1;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(static_cast<HANDLE>(ourEnd), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    output->append(buffer, got);
  }
  return closeAndWait(&ourEnd, &process);
}

PipedProcess::~PipedProcess() { finish(); }

bool PipedProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         std::string* error) {
  process_ = spawnWithPipe(program, arguments, true, {}, true, &input_, error);
  return process_ != nullptr;
}

bool PipedProcess::write(const void* data, std::size_t size) {
  if (input_ == nullptr) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(static_cast<HANDLE>(input_), bytes, chunk, &written, nullptr)) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

int PipedProcess::finish() { return closeAndWait(&input_, &process_); }

ProducingProcess::~ProducingProcess() { finish(); }

bool ProducingProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                             std::string* error) {
  process_ = spawnWithPipe(program, arguments, false, {}, true, &output_, error);
  return process_ != nullptr;
}

bool ProducingProcess::read(void* data, std::size_t size) {
  if (output_ == nullptr) return false;
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(output_), bytes, chunk, &got, nullptr) || got == 0) return false;
    bytes += got;
    size -= got;
  }
  return true;
}

int ProducingProcess::finish() { return closeAndWait(&output_, &process_); }

}  // namespace platform
