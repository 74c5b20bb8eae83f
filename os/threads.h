#pragma once
// Whether the program may start threads of its own. A page may not: a browser gives it threads
// only when it is served cross-origin isolated, which a plain web host does not do.
namespace platform {

// True on a desktop, false in a page.
bool workerThreads();

}  // namespace platform
