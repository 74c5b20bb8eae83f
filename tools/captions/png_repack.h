#pragma once
// A PNG file written again with its image data deflated by zlib at its strongest (level 9, a 32 KiB
// window, memory level 9): stb's own deflate leaves the caption pictures about twice as large as
// this. The pixels, the rows' filters and every other chunk stay as they are, so a decoder reads
// exactly the same picture, and the same input always gives the same bytes.
#include <string>
#include <vector>

// `png` a whole PNG file; false, with `error` saying what, when it is not one.
bool repackPng(const std::vector<unsigned char>& png, std::vector<unsigned char>* out, std::string* error);
