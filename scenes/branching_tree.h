#pragma once
#include "scenes/scene_frame.h"

// Levels of the tree; depth runs 0 .. treeLevels - 1. Only depths >= treeFirstDrawnDepth draw.
inline constexpr int treeLevels = 16;
inline constexpr int treeFirstDrawnDepth = 10;

// One node at `depth` (0 = root) and, through recursion, its subtree. `counter` is the
// traversal's shared node counter: the node takes ++counter as its number n (1-based, pre-order)
// and the branch rows that n passes decide its extra children. x is the parent's phase. The
// frame's stack is left as found; the counter advances by the size of the subtree.
void drawTreeBranch(SceneFrame& frame, int depth, int& counter, double x);
