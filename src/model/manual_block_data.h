#pragma once
// One hand-placed block of a stage layout.

struct ManualBlockData {
    int x = 1;     // column, 1 to 9
    int y = 1;     // line, counted from 1 in the order the battle creates lines
    int type = 0;  // manual block type 1 to 4 on a normal stage; the boss number on a boss stage
};
