#pragma once
// Start-up and frame loop. Returns the process's exit code.
int runDemo(int argc, char** argv);
