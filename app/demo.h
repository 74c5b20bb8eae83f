#pragma once

// Start-up and frame loop, or a capture with --capture. Returns the process's exit code.
int runDemo(int argc, char** argv);
