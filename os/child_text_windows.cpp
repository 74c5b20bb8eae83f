/*
 * Builds the strings for starting a Windows child process and for reporting a system error.
 * Arguments and environment changes arrive in UTF-8 and are widened; each argument is then quoted
 * and joined, while the changes are applied in order to a copy of this process's environment.
 */
#include "os/child_text_windows.h"

#include <windows.h>

#include <cwchar>

#include "os/utf16_windows.h"

namespace platform {
namespace {

// One argument as the C runtime's command-line splitter reads it back: quoted when it is empty
// or holds a space, tab or quote; a quote is escaped with a backslash, and the backslashes
// before a quote (or before the closing quote) are doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Doubles the pending backslashes and adds one to escape the quote: one backslash before a
      // quote becomes three.
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      // Backslashes before an ordinary character are literal and stay as they are.
      line.append(backslashes, L'\\');
    }
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

std::string systemMessage(unsigned long code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<char*>(&text), 0, nullptr);
  // Without a system text the caller still gets the number, such as "error 5".
  std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

std::wstring commandLine(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    // Even an empty argument adds two quotes, so only the first one finds the line empty.
    if (!line.empty()) line += L' ';
    appendQuoted(line, widen(argument));
  }
  return line;
}

std::wstring changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) entries.emplace_back(entry);
    FreeEnvironmentStringsW(block);
  }
  // The search starts at index 1 to skip a leading '=': "=C:=C:\\" gives "=C:", and an entry
  // without a later '=' is all name.
  const auto nameOf = [](const std::wstring& entry) { return entry.substr(0, entry.find(L'=', 1)); };
  for (const std::string& setting : changes) {
    const std::wstring change = widen(setting);
    const std::wstring name = nameOf(change);
    // Old entries go first, so a set variable appears once and a bare name is simply removed.
    std::erase_if(entries,
                  [&](const std::wstring& entry) { return _wcsicmp(nameOf(entry).c_str(), name.c_str()) == 0; });
    if (change.find(L'=', 1) != std::wstring::npos) entries.push_back(change);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

}  // namespace platform
