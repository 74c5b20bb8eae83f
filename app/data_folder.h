#pragma once
// The data folder: where mzk.mp3, the shaders and Texts/ are read from. Every data file is
// opened by its relative name; the program changes into the data folder before start-up.
#include <string>
#include <vector>

// The folders searched, in order, each once: the current directory, the program's folder, its
// data/ subfolder (a release archive, the build tree), the installed data folder at its place
// relative to the program's folder (an installation moved as a whole), the installed data
// folder of the configured prefix. An empty `programFolder` leaves out the three below it.
std::vector<std::string> dataFolderCandidates(const std::string& current, const std::string& programFolder);

// True when the folder holds any data file: the music, a shader of the program table or a
// caption. A folder that lacks some of them is still the data folder; each missing file is
// reported when it is opened, as it would be in the current directory.
bool holdsData(const std::string& folder);

// Changes into the first candidate that holds data; "data: using FOLDER" on standard error when
// that is not the current directory. 0, or exitData after a box naming every folder searched.
int enterDataFolder();
