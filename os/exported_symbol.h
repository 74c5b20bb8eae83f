#pragma once
// Marks a variable the driver looks up in the running executable by name: exported from a
// Windows executable, kept in the dynamic symbol table elsewhere (the program links with
// -rdynamic there).
#ifdef _WIN32
#define DEMO_EXPORTED_SYMBOL __declspec(dllexport)
#else
#define DEMO_EXPORTED_SYMBOL __attribute__((visibility("default"), used))
#endif
