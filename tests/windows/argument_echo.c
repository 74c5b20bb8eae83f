/* Prints each of its arguments (the program's name left out) on a line of its own, in UTF-8,
 * as Windows splits its command line: what a child started by platform::runForOutput got. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>
#include <shellapi.h>

int main(void) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return 1;
  _setmode(_fileno(stdout), _O_BINARY);
  for (int i = 1; i < count; ++i) {
    char utf8[4096];
    const int length = WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, utf8, sizeof utf8, NULL, NULL);
    if (length <= 0) return 1;
    fwrite(utf8, 1, (size_t)(length - 1), stdout);
    fputc('\n', stdout);
  }
  LocalFree(arguments);
  return 0;
}
