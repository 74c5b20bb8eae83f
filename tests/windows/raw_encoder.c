/* A stand-in for ffmpeg, for comparing the capture's frames across systems where no ffmpeg is
 * installed: named ffmpeg, it lists the encoders a capture asks for ("-encoders") and otherwise
 * copies its standard input unchanged to the file of its last argument ("file:" removed). The
 * frames arrive there as the capture sends them: raw BGRA, bottom row first. */
#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <wchar.h>
#include <windows.h>
#include <shellapi.h>
#endif

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-encoders") == 0) {
      puts("Encoders:\n ------\n V....D libx264              stand-in\n A....D aac                  stand-in\n"
           " V....D libvpx-vp9           stand-in\n A....D libopus              stand-in\n"
           " V....D png                  stand-in");
      return 0;
    }
  }
  if (argc < 2) {
    fputs("raw_encoder: no output file\n", stderr);
    return 1;
  }
  const char* name = argv[argc - 1];
  if (strncmp(name, "file:", 5) == 0) name += 5;
#ifdef _WIN32
  /* The name as given, in full: argv holds it in the ANSI code page only. */
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* wideName = wide[count - 1];
  if (wcsncmp(wideName, L"file:", 5) == 0) wideName += 5;
  _setmode(_fileno(stdin), _O_BINARY);
  FILE* out = _wfopen(wideName, L"wb");
#else
  FILE* out = fopen(name, "wb");
#endif
  if (!out) {
    perror(name);
    return 1;
  }
  static unsigned char buffer[1 << 16];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (fwrite(buffer, 1, got, out) != got) {
      perror(name);
      return 1;
    }
  }
  return fclose(out) == 0 ? 0 : 1;
}
